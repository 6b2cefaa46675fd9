// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokefont.h"

#include <QString>
#include <array>

// The five stroke fonts, one for each form a letter takes.
struct FontFiles
{
    StrokeFont sans;   // isolated, "AnimSans.pol"
    StrokeFont sans1;  // initial, "AnimSans1.pol"
    StrokeFont sans2;  // final, "AnimSans2.pol"
    StrokeFont avec;   // medial, "AnimAvec.pol"
    StrokeFont ponctu; // punctuation, "AnimPonctu.pol"
    bool complete = false;
};

inline constexpr std::array<const char *, 5> fontFileNames = {
    "AnimSans1.pol", "AnimSans2.pol", "AnimSans.pol", "AnimAvec.pol", "AnimPonctu.pol"};

// Loads the five files from a directory ending with its separator, in the order
// of fontFileNames, every one of them being tried. A file that is missing, a
// directory bearing its name or a file that cannot be read leaves its font
// empty and the set incomplete: nothing is ever traced from a font that was
// not loaded, because the program does not start without all five.
FontFiles loadFontFiles(const QString &directory);
