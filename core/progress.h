// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <functional>

// The learner's best stars for each letter and each writing level, with the
// day they were won, kept in one small JSON file: the only file Velisk writes.
// The file is replaced whole or not at all, so a crash or a full disk never
// leaves half of it. What a newer version wrote and this one does not know
// is kept as it was.
class Progress
{
public:
    // The levels at which the learner writes, as the copybook numbers them.
    static constexpr int firstLevel = 2; // Repasser
    static constexpr int lastLevel = 4;  // De mémoire

    struct Best
    {
        int stars = 0; // 0: never done
        QDate date;
    };

    // "progress.json" in the user's data folder.
    static QString defaultPath();

    // Reads the file at path; a missing one is a fresh start. A file that
    // cannot be read or is not this format is renamed aside (".bad-" and the
    // date) and a fresh progress started, with a notice for the learner.
    explicit Progress(QString path);

    // The notice of a file set aside, given once; empty when there is none.
    QString takeNotice();

    Best best(quint8 letter, int level) const;

    // Keeps the stars when they beat the best so far; says whether they did.
    bool record(quint8 letter, int level, int stars, QDate date);

    // Forgets every letter's stars, and what a newer version kept with them.
    void clear();

    // Writes the file whole, through a file beside it renamed over it at the
    // end. Throws ProgressWriteError when it cannot; the file is then as it
    // was. beforeCommit runs once everything is written, before the rename.
    void save(const std::function<void()> &beforeCommit = {});

    const QString &path() const { return path_; }

private:
    void setAside();

    QString path_;
    QJsonObject root_;
    QString notice_;
    bool writable_ = true;
};
