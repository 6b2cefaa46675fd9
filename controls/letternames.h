// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The letters as a French listener hears them named, and the notes' texts,
// from the table the note pictures are drawn from (compiled in). A screen
// reader's French voice says a bare Cyrillic letter in English, and a capital
// like its small letter: every name that holds one says its case and reading.
namespace letternames {

// One row of the notes table: what the note of one capital says.
struct Note
{
    quint8 code = 0;  // the capital, Windows-1251
    QString name;     // its Russian name
    QString nameRead; // the name in French spelling
    QString sound;
    QString pitfall; // may be empty
    QString cursive; // may be empty
    QString word;
    QString wordRead;
    QString meaning;
};

// The rows of a table in the notes' format (UTF-8, tab-separated, '#' lines
// left out); a row that is not a note is skipped.
QList<Note> readNotes(const QByteArray &table);

// The note of a capital, or of a small letter's capital; null when the table has none.
const Note *noteOf(quint8 code);

// How the letter is read in French: « bè »; « signe dur » for a letter that
// has no sound of its own. Empty for what is not a letter.
QString reading(quint8 code);

// The letter, its case and its reading: « Б majuscule, bè ». What is not a
// letter is itself (a space is « espace »).
QString spoken(quint8 code);

// Word bytes spelled out letter by letter: « èm, a, èm, a ».
QString spelled(const QByteArray &word);

// What a note's picture says, as text: the letter, its name and reading,
// then each of the note's lines. Empty when the table has no note for it.
QString noteText(const Note &note);
QString noteText(quint8 code);

} // namespace letternames
