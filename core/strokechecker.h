// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokes.h"

#include <QString>

// Says whether the strokes a learner wrote are the model's: where each starts
// and ends, which way it runs, its shape and its place in the order. StrokeList
// of both are polylines in font units; every measure is in units of the
// letter's own height (a capital's, or the small letters' x-height for a small
// letter or a word), so that it means the same at every size.
namespace strokecheck {

enum class Placement
{
    InPlace, // written over the model: compared where they are
    Fitted   // written elsewhere: moved and scaled onto the model first
};

enum class Leniency
{
    Indulgent,
    Normal,
    Exigeant
};

enum class Fault
{
    None,
    Start,     // starts too far from the model's start
    Backwards, // fits the model clearly better run the other way
    Shape,     // its path, its end or its length is not the model's
    TooSmall,  // fitted, the attempt is less than half the model's size
    TooLarge,  // fitted, more than twice
    Later,     // it is a stroke the model writes later
    Missing,   // it runs on into the next stroke without the pen lift between
    LooksLike, // the strokes so far are another letter's (Verdict::looksLike)
    Scribble,  // far longer than the stroke, or turning on itself
    Dot        // a press and release without moving: no stroke, and no miss
};

// A letter the model may be taken for, at the model's place and size: for a
// word, the word with that letter in place of one of its own.
struct Rival
{
    QString letter;
    StrokeList strokes;
};

struct Options
{
    Options(Placement where = Placement::InPlace, Leniency how = Leniency::Normal,
            double smallHeight = 1)
        : placement(where), leniency(how), xHeight(smallHeight)
    {
    }
    Placement placement;
    Leniency leniency;
    double xHeight; // in font units
    // The letter's own height, which the limits are measured in: a capital's
    // for a capital; 0 for the x-height (small letters and words).
    double height = 0;
    QList<Rival> rivals;
    // For a word, each model stroke's points with the place in the word of
    // the letter that draws it (letteredWordStrokes): a line of several
    // letters is then judged letter by letter as well as whole.
    QList<QList<qsizetype>> letters;
};

// The limits the measures are held to at normal leniency, in x-heights.
struct Thresholds
{
    double start;
    double end;
    double shape;
    double meanShape;
    double length; // the largest difference in length, relative to the model's
                   // or to the x-height for a stroke shorter than it
};

Thresholds thresholds(Leniency leniency);

struct Measures
{
    double start = 0;            // distance between the two strokes' starts
    double end = 0;              // between their ends
    double shape = 0;            // discrete Fréchet distance, both resampled alike, over
                                 // the more a long stroke may stray at its worst point
    double reversedShape = 0;    // the same with the learner's stroke run backwards, left
                                 // infinite when it fits forwards
    double meanShape = 0;        // mean distance between the resampled points, in turn
    double lengthRatio = 0;      // learner's length over the model's
    double lengthDifference = 0; // relative to the model's length or the x-height
    double shortfall = 0;        // how much shorter than the model's, in letter heights
    double size = 1;             // learner's size over the model's, from the fit
};

struct Verdict
{
    Fault fault = Fault::None;
    // The model stroke the measures are taken against: the one expected, or
    // for Later and Missing the one the stroke matches.
    qsizetype modelStroke = 0;
    Measures measures;
    QString looksLike; // for LooksLike, the letter it looks like
    bool passed() const { return fault == Fault::None; }
};

// The learner's next stroke, the strokes before it having matched the
// model's first accepted.size() strokes in order.
Verdict checkStroke(const StrokeList &model, const StrokeList &accepted, const Stroke &stroke,
                    const Options &options);

struct Attempt
{
    QList<Verdict> verdicts; // one for each learner stroke, in order
    qsizetype matched = 0;   // model strokes written, in order
    qsizetype missing = 0;   // model strokes still to write
    bool passed() const { return missing == 0 && matched > 0; }
};

// A whole attempt, stroke by stroke, as the learner writes it: a stroke that
// fails is taken away, and the next one is checked against the same model stroke.
Attempt checkAttempt(const StrokeList &model, const StrokeList &learner, const Options &options);

// The stroke resampled to count points evenly spaced along its length.
Stroke resample(const Stroke &stroke, qsizetype count);

double length(const Stroke &stroke);

} // namespace strokecheck
