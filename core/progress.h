// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/levels.h"
#include "core/wholefile.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

// The learner's best stars for each letter and each writing level, with the
// day they were won, and what the copybook was left on, kept in one small
// JSON file: the only file Velisk writes.
// The file is replaced whole or not at all, so a crash or a full disk never
// leaves half of it. What a newer version wrote and this one does not know
// is kept as it was.
class Progress
{
    Q_DECLARE_TR_FUNCTIONS(Progress)

public:
    // Far more than years of a class's stars; a larger file is not one of ours.
    static constexpr qint64 largestFile = 4 * 1024 * 1024;

    struct Best
    {
        int stars = 0; // 0: never done
        QDate date;
    };

    // What the copybook was left on, given back when it opens again; each
    // field is empty when nothing (or nothing this version reads) was kept.
    struct Copybook
    {
        QString model; // a letter or a word
        std::optional<Level> level;
        std::optional<int> speed;    // ModelAnimation::Speed's value, 0 to 2
        std::optional<int> leniency; // strokecheck::Leniency's value, 0 to 2
        bool operator==(const Copybook &) const = default;
    };

    // "progress.json" in the user's data folder.
    static QString defaultPath();

    // Reads the file at path; a missing one is a fresh start. A file that
    // cannot be read or is not this format (not a plain file, larger than
    // largestFile, not this JSON) is renamed aside (".bad-" and the date) and
    // a fresh progress started, with a notice for the learner. Nothing but a
    // plain file is ever opened, so a pipe or a device never holds it up.
    // What a killed save left beside the file is removed.
    // calls: how the file is written (tests fail them). No path: a progress
    // in memory only, filled by load().
    explicit Progress(QString path, FileCalls &calls = FileCalls::system());

    // Takes bytes as the file's contents; false, and nothing changed, when
    // they are not this format.
    bool load(const QByteArray &bytes);

    // The notice of a file set aside, given once; empty when there is none.
    QString takeNotice();

    Best best(quint8 letter, Level level) const;

    // Keeps the stars when they beat the best so far; says whether they did.
    // Watching wins none.
    bool record(quint8 letter, Level level, int stars, QDate date);

    Copybook copybook() const;
    // Replaces the fields this version knows, keeping any others.
    void setCopybook(const Copybook &copybook);

    // Forgets every letter's stars, and what a newer version kept with them.
    // The copybook's settings stay.
    void clear();

    // The file's contents as save() writes them.
    QByteArray toJson();

    // Writes the file whole, through a file beside it renamed over it at the
    // end. Throws ProgressWriteError, saying why, when it cannot; the file is
    // then byte for byte as it was and nothing is left beside it.
    // beforeCommit runs once everything is written, before the rename.
    void save(const std::function<void()> &beforeCommit = {});

    const QString &path() const { return path_; }

private:
    void read();
    void setAside();

    QString path_;
    FileCalls *calls_;
    QJsonObject root_;
    QString notice_;
    bool writable_ = true;
};
