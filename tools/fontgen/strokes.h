// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves.h"
#include "skeleton.h"

#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class GenerationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One letter's pen plan: for each stroke the waypoints the pen passes in order,
// in board units of the source glyph (y down, baseline 75). A stroke of one
// waypoint is a dot.
struct Waypoint
{
    QPointF at;
    bool straight = false; // reached by a straight pen move, not along the line
    bool free = false;     // off the line, reached by a smooth curve through its neighbours
    bool offLine = false;  // off the line, reached in a straight line
    bool entry = false;    // where an entry joins the stroke: what goes before is a lead-in
    bool corner = false;   // a free waypoint the curve arrives at on its own way, not turned
                           // toward what follows: the pen turns back there (the top of л)
    bool cut = false;      // one element ends here and the next begins (where a bowl closes)
};

struct LetterHint
{
    std::vector<std::vector<Waypoint>> strokes;
    int exitStroke = -1; // the stroke the exit leaves from; -1 for the last
    bool exitRises = false;
    int slantStroke = -1; // the stroke whose down-strokes alone set the letter's lean
};

// Reads the hint file: "<letter> x,y x,y | x,y ..." a line, '>' before the
// stroke that carries the exit ('>/' when it leaves a low end rising into the
// letter, as from the foot of э's arc), '~' before a waypoint reached in a straight
// line (a lead-in, or a bridge between pieces the source leaves apart), '^'
// before a waypoint the pen reaches by a smooth curve wherever it lies (a form
// the source does not have), '=' before one it reaches in a straight line
// wherever it lies, '@' before the waypoint where an entry joins the first
// stroke (a free one too), '%' before the stroke whose down-strokes alone set
// the letter's lean (a stem between curves), '!' with '^' before the last free waypoint of a run
// where the pen turns back, ':' before a waypoint where one element ends and the next begins
// (where б's bowl closes and the stroke goes on up), '#' to the end of a line is a comment.
QMap<QString, LetterHint> readHints(const QString &path);

// A pen stroke as dots one pixel apart, with the pen's direction at each end.
struct Stroke
{
    std::vector<QPoint> dots;
    CurveStroke curve;         // once fitted, the dots are drawn from it
    std::vector<QPointF> cuts; // where the curve is cut into two elements
    QPointF startDirection;
    QPointF endDirection;
};

struct Body
{
    std::vector<Stroke> strokes;
    int exitStroke = 0;
    // The exit leaves the stroke's low end rising through the letter's bowl:
    // turned back, it would run along the stroke's own bottom.
    bool exitRises = false;
    // The stroke whose down-strokes set the lean (the stem of Ж between its
    // arcs, which are curves); -1: all of them.
    int slantStroke = -1;
    // How far the exit holds its first direction, as a share of the usual:
    // rising through a small letter, a little longer, so it crosses the
    // letter's side steeply rather than along it.
    double exitHandle = 1.0;
    // Where an entry joins the first stroke; the forms with an entry leave out
    // the lead-in before it, which would drop toward the baseline and rise again.
    std::optional<QPointF> entryAt;

    void shift(int dx);
    // Leans the letter further by `perUnit` units right for each unit above
    // the baseline, its dots drawn again one pixel apart.
    void shear(double perUnit);
    // Moves every point by f, the dots drawn again one pixel apart.
    void map(const std::function<QPointF(QPointF)> &f);
    QRect bounds() const;
    // Each stroke as smooth curves, its dots then drawn again from them.
    void fitCurves();
};

// The strokes of a glyph: along its centre line through the hint's waypoints,
// or, without a hint, every piece of the centre line walked from its left.
Body traceBody(const Skeleton &skeleton, const LetterHint *hint, const QString &name);

// Board dots one pixel apart, 8-connected, from a finely sampled path.
std::vector<QPoint> rasterize(const std::vector<QPointF> &path);

// Drops the corner dot of every L-shaped step, so lines are one dot thin.
std::vector<QPoint> thinCorners(const std::vector<QPoint> &dots);

struct JoinRules
{
    int joinY;             // common height of every join
    QPointF joinDirection; // the pen's direction through the join point
};

// A letter's dots in one form: `entryX` is where the entry stroke starts (no
// entry when unset), `exitX` where the exit ends (no exit when unset).
// `curves`, when given, receives the form's strokes as curves, the entry and
// the exit among their elements; the dots are drawn from them.
std::vector<QPoint> composeForm(const Body &body, std::optional<int> entryX,
                                std::optional<int> exitX, const JoinRules &rules,
                                std::vector<CurveStroke> *curves = nullptr);

bool neighbours(QPoint a, QPoint b);

// The lean of a letter's straight down-strokes in degrees from the vertical
// (right lean positive), weighted by their drop; none for a letter of curves.
std::optional<double> downStrokeSlant(const Body &body);
// The same on the fitted curves, as the model shows the letter.
std::optional<double> curveSlant(const Body &body);
