// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/alphabet.h"
#include "core/strokefont.h"
#include "core/tracer.h"

struct FontFiles;

// What the letter board and the word sheet share for the whole run: the five
// stroke fonts, the current font that tracing reads, and the tracing state.
// The main window is one; the start-up hands it to the word sheet and the
// copybook, so no window reaches into another's header.
struct Session
{
    StrokeFont PoliceSans;
    StrokeFont PoliceSans1;
    StrokeFont PoliceSans2;
    StrokeFont PoliceAvec;
    StrokeFont PoliceCourante;
    StrokeFont PolicePonctu;
    quint32 Delai = 0;
    qint32 NbPoints = 0;
    bool Arret = false;
    bool Pret = false;

    // The font that holds a form (fontRole() says which).
    StrokeFont &policeOf(alphabet::Form form);
    const StrokeFont &policeOf(alphabet::Form form) const;

    // The five fonts from a loaded set, and back as a set for who takes one.
    void takeFonts(const FontFiles &files);
    FontFiles fontFiles() const;

    TracingState tracing() { return {Delai, NbPoints, Arret, Pret}; }
};
