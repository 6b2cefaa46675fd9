// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QWidget;
class TFicheMot;
struct KeyDefinition;

// What a screen reader says of the word sheet's controls, in French.
namespace sheetnames {

// An on-screen key: its letter or its role, and what a click types.
void describeKey(QWidget &key, const KeyDefinition &definition);

// The field, the three buttons and the word board of the sheet.
void describeSheet(TFicheMot &sheet);

// The word board once a word is being written on it (Windows-1251 bytes):
// the word, and its letters as a French reader names them.
void describeWord(QWidget &board, const QByteArray &word);

} // namespace sheetnames
