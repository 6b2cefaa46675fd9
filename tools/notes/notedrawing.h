// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokefont.h"
#include "tools/notes/notetable.h"

#include <QImage>
#include <QList>
#include <QString>

// Draws the picture of one note, 309 × 115 pixels: the letter in print and in
// cursive (traced from the stroke font), its name, and the note's text.
// textFamily and printFamily name fonts that the application has loaded;
// textSize, in pixels, is that of every note (see noteTextSize).
QImage drawNote(const Note &note, const StrokeFont &cursive, const QString &textFamily,
                const QString &printFamily, int textSize);

// The one text size of all the notes: the largest at which the longest of
// them still fits its picture. Throws std::runtime_error when one does not fit
// at the smallest legible size.
int noteTextSize(const QList<Note> &notes, const QString &textFamily);
