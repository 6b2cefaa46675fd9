// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokefont.h"

#include <QList>
#include <QPoint>
#include <optional>

// The tracing state of the main window, shared by every tracing of both windows.
struct TracingState
{
    quint32 &Delai;   // pause after each dot, in milliseconds
    qint32 &NbPoints; // point count of the letter being traced
    bool &Arret;      // stop request
    bool &Pret;       // no tracing is drawing dots
};

// Where a tracing puts its dots, and how the rest of the program runs between them.
class TracingWorld
{
public:
    virtual ~TracingWorld() = default;
    virtual void drawBaseline() {}
    virtual void plot(int x, int y) = 0;
    // Pauses delayMs (0: no pause), then handles every pending event.
    virtual void pauseThenDispatch(quint32 delayMs) = 0;
    // The letter's dots have ended, in whatever way.
    virtual void dotsEnded() {}
};

// What tells the two boards' tracings apart.
struct TracingLayout
{
    int originX = 0;
    int dotYOffset = 0;
    int kerning = 0;
    qint32 *advanceWidth = nullptr; // read from the record when given
    bool drawsBaseline = false;
};

// Traces one letter of a font dot by dot. A letter the font lacks changes
// nothing. Errors of the record's width and count are raised before the state
// changes; an error in the point line leaves the dots before it drawn and the
// state ready again. A stop request ends the letter after a dot and stays set.
void traceLetter(const StrokeFont &font, quint8 code, const TracingLayout &layout,
                 TracingState state, TracingWorld &world);

// The dots a letter is traced with at a layout, in pen order, nothing drawn
// and no pause; nothing when the font lacks the letter. The advance width is
// read as traceLetter reads it.
std::optional<QList<QPoint>> tracedDots(const StrokeFont &font, quint8 code,
                                        const TracingLayout &layout);

// A letter's record as the tracing reads it: the width field and the dots in
// pen order, from the origin. Nothing when the font lacks the letter; errors
// are those of traceLetter.
struct LetterRecord
{
    qint32 width = 0;
    QList<QPoint> dots;
};
std::optional<LetterRecord> readLetter(const StrokeFont &font, quint8 code);
