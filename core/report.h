// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/levels.h"
#include "core/progress.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// What a teacher is shown of each learner: for every letter at every written
// level the best stars, their day, the attempts and the fault most often
// first; the days written; the letters that need work.
namespace report {

struct Row
{
    quint8 letter = 0;
    Level level = Level::Trace;
    int stars = 0;
    QDate date;
    int attempts = 0;
    QString fault; // stored name, empty when none
};

struct Learner
{
    QString name;
    int picture = 0;
    QList<Row> rows; // the 66 letters by the board's order, each at the three written levels
    QList<Progress::Day> days;
    QList<quint8> needingWork;
};

// A learner's name as shown: the one of an unnamed file is « Élève ».
QString shownName(const Progress::Learner &learner);

// The learner named (by the shown name, case ignored), or every learner when
// name is empty; nothing when no learner has that name. The progress is left
// on the learner it was on.
std::optional<QList<Learner>> gather(Progress &progress, const QString &name = {});

// Tried, and fewer than 2 stars at a level tried, or 3 of its last 5
// attempts missed.
QList<quint8> needingWork(const Progress &progress);

// The rows as a spreadsheet opens them: UTF-8 with a byte-order mark, a
// header, « ; » between fields, and a field that a spreadsheet would run as a
// formula (= + - @ first) kept as text.
QByteArray csv(const QList<Learner> &learners);

// The letters in the board's order, capitals then small letters.
QList<quint8> boardLetters();

} // namespace report
