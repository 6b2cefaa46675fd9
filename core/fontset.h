// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/alphabet.h"
#include "core/session.h"
#include "core/strokefont.h"

#include <QString>

struct FontFiles;

// Which stroke font holds a form: its file, and its place in a loaded set and
// in the session. Every mapping of a form to its font asks here.
struct FontRole
{
    alphabet::Form form;
    const char *file;
    StrokeFont FontFiles::*inFiles;
    StrokeFont Session::*inSession;
};
const FontRole &fontRole(alphabet::Form form);

// The five stroke fonts, one for each form a letter takes.
struct FontFiles
{
    StrokeFont sans;   // isolated
    StrokeFont sans1;  // initial
    StrokeFont sans2;  // final
    StrokeFont avec;   // medial
    StrokeFont ponctu; // punctuation
    bool complete = false;

    StrokeFont &of(alphabet::Form form);
    const StrokeFont &of(alphabet::Form form) const;
};

// Loads the five files from a directory ending with its separator, every one
// of them being tried. A file that is missing, a directory bearing its name
// or a file that cannot be read leaves its font empty and the set
// incomplete: nothing is ever traced from a font that was not loaded,
// because the program does not start without all five.
FontFiles loadFontFiles(const QString &directory);
