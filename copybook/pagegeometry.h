// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokes.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the two cells of the page lie and how font units map onto it. Both
// cells share one ruling and one scale; a point of the model and the point at
// the same font units in the learner's cell mark the same place of the letter.
struct PageGeometry
{
    // The page fills what it is given, up to this many logical pixels a
    // font unit (a letter the height of a hand on a large screen).
    static constexpr double largestScale = 9;
    // Room kept round the model in its cell, and the least width of a cell,
    // in font units.
    static constexpr double cellPadding = 12;
    static constexpr double leastCellWidth = 90;
    // Room above the capital line (the breve of й rises over it) and below
    // the descender line, in font units.
    static constexpr double roomAbove = 16;
    static constexpr double roomBelow = 8;
    static constexpr double pageMargin = 10; // logical pixels round the cells

    double scale = 3;     // logical pixels per font unit
    bool stacked = false; // the learner's cell under the model's rather than beside it
    QRectF modelCell;
    QRectF learnerCell;
    QPointF modelOrigin;   // where font (0, 0) falls in the model cell
    QPointF learnerOrigin; // and in the learner's cell
    double topUnits = 0;   // the font y at the top of the cells

    // modelBounds: the model's extent in font units.
    static PageGeometry lay(QSizeF page, const CopybookRuling &ruling, const QRectF &modelBounds);

    double yOf(double fontY) const { return modelOrigin.y() + fontY * scale; }
    QPointF inModel(QPointF units) const { return modelOrigin + units * scale; }
    QPointF inLearner(QPointF units) const { return learnerOrigin + units * scale; }
    QPointF learnerUnits(QPointF pixels) const { return (pixels - learnerOrigin) / scale; }
};

// The extent of strokes in font units; a null rectangle for none.
QRectF boundsOf(const StrokeList &strokes);
