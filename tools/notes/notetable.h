// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One row of the notes table: what the picture of one capital says.
struct Note
{
    int code = 0;     // Windows-1251 code of the capital
    QString name;     // its Russian name
    QString nameRead; // the name in French spelling
    QString sound;    // how it sounds to a French ear
    QString pitfall;  // what a French speaker gets wrong (may be empty)
    QString cursive;  // what the cursive letter is mistaken for (may be empty)
    QString word;     // a common Russian word with the letter
    QString wordRead; // the word in French spelling
    QString meaning;  // the word's meaning in French
};

// Reads the UTF-8 table: one note a line, fields separated by tabs, lines
// starting with '#' ignored. Throws std::runtime_error naming the line at fault.
QList<Note> readNotes(const QString &path);
