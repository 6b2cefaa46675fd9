// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokefont.h"
#include "tools/notes/notetable.h"

#include <QImage>
#include <QString>

// Draws the picture of one note, 309 × 115 pixels: the letter in print and in
// cursive (traced from the stroke font), its name, and the note's text.
// textFamily and printFamily name fonts that the application has loaded.
QImage drawNote(const Note &note, const StrokeFont &cursive, const QString &textFamily,
                const QString &printFamily);
