// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokes.h"

#include <QRandomGenerator>

// A learner's hand writing a model, as people move: each stroke is a chain of
// movements between the model's corners and along its curves, each movement a
// lognormal pulse of speed that starts before the one before it ends (so fast
// corners are cut, but a stem retraced turns back where it ends), aimed with an error that grows
// with its speed; a tremor on top, the whole letter leant, scaled, turned and placed a little off,
// the pen put down a little beside the start, and the pointer sampled at 60 to 125 Hz and rounded
// to the screen's pixels. It knows nothing of the checker.
namespace handmodel {

struct Hand
{
    const char *name;
    double tempo;    // a movement of one x-height lasts this long, in s
    double overlap;  // the next pulse starts at this part of the last one's time
    double sigma;    // the pulses' lognormal spread
    double aim;      // aiming error per x-height per second of speed, in x-heights
    double aimFloor; // the aiming error of the slowest movement, in x-heights
    double penDown;  // where the pen goes down, off the start, in x-heights
    double tremor;   // in screen pixels
    double slant;    // the most the letter leans off the model, in degrees
    double scale;    // the most it is larger or smaller, as a part
    double rotation; // the most it turns, in degrees
    double place;    // over the model, the most it is put off, in x-heights
};

// Slow and steady.
Hand careful();
// Brisk, the hand of a learner who writes without fuss.
Hand ordinary();

enum class Where
{
    Over,  // traced over the model where it is
    Beside // copied in the empty cell beside it, at its own size
};

struct Page
{
    double baseline = 75; // font units
    double xHeight = 30;  // font units
};

// The page a copybook of this ruling gives the hand.
inline Page pageOf(const CopybookRuling &ruling)
{
    return {ruling.baseline, ruling.baseline - ruling.xHeight};
}

// One attempt of the hand at the model (a letter or a word's strokes, in font
// units), with its own draw of every variation.
StrokeList write(const StrokeList &model, const Hand &hand, Where where, const Page &page,
                 QRandomGenerator &random);

// Distinct words to write, with their letters named, in Windows-1251.
QList<QByteArray> words();

} // namespace handmodel
