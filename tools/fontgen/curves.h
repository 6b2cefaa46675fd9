// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <vector>

// A letter's strokes as smooth curves in font units (y down, baseline 75):
// each stroke a chain of elements (the stem, the oval, the loop ...), each
// element a chain of cubic Bézier segments. Coordinates are kept to two
// decimals, as they are written, so what is derived from them is what a
// reader of the text derives.
struct Bezier
{
    QPointF p0, c1, c2, p3;
    QPointF at(double t) const;
    QPointF tangent(double t) const;
};

struct Element
{
    QString name;
    bool cusp = false; // the pen turns back sharply where the element begins
    std::vector<Bezier> segments;
};

using CurveStroke = std::vector<Element>;

double rounded(double v);
QPointF rounded(QPointF p);
Bezier rounded(const Bezier &b);

// The smooth line a stroke's dots stand for: the raster's staircase smoothed
// away, its ends kept where they are, the places where the pen turns back
// (the top of и, the foot of л) kept as cusps between elements. Four dots or
// fewer are a dot.
CurveStroke fitCurve(const std::vector<QPoint> &dots);

// The curve from the point on it nearest to `from` on; that point is moved to
// `from` so a join that ends there meets it.
CurveStroke cutFrom(const CurveStroke &curve, QPointF from);

// The curve cut into two elements at its point nearest to `at` (a unit or
// more from an element's ends); unchanged when none comes within 3 units.
CurveStroke cutAt(const CurveStroke &curve, QPointF at);

bool isDot(const CurveStroke &curve);

// The curve sampled at about `perUnit` points a unit of its length.
std::vector<QPointF> sampled(const CurveStroke &curve, double perUnit);
std::vector<QPointF> sampled(const Bezier &segment, double perUnit);

// Board dots on the curve: 8-connected, one dot thin, no dot twice in a row.
std::vector<QPoint> dotsOf(const CurveStroke &curve);
std::vector<QPoint> dotsOf(const Bezier &segment);

// Where a line turns by more than `degrees` within a unit on each side: the
// kinks a smooth line has only at its cusps.
std::vector<QPointF> sharpTurns(const std::vector<QPointF> &line, double degrees = 35);

// How sharply a line turns where `after` goes on from the end of `before`,
// judged `reach` units on each side, in degrees.
double turnAt(const std::vector<QPointF> &before, const std::vector<QPointF> &after, double reach);

// A join as elements: one, or where it turns too tightly to be smooth, cut
// there into pieces that meet at a cusp.
std::vector<Element> joinElements(const QString &name, const Bezier &join);

// Names the elements of a letter's body by their shape.
void nameElements(CurveStroke &curve);

// "name[*] x y  x y x y x y ..." an element a line ('*' when a cusp opens it).
QString elementText(const Element &element);
