// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/pagegeometry.h"

#include <algorithm>

PageGeometry PageGeometry::lay(QSizeF page, const CopybookRuling &ruling, const QRectF &modelBounds)
{
    PageGeometry g;
    const double left = modelBounds.left();
    const double modelWidth = modelBounds.width();
    const double cellUnits = std::max(leastCellWidth, modelWidth + 2 * cellPadding);
    const double topUnits = ruling.capital - roomAbove;
    const double tallUnits = ruling.descender + roomBelow - topUnits;

    // As large as the page allows, the two cells side by side or, when that
    // leaves a long word smaller, one under the other as a copybook's line
    // under its model: never smaller than the page, so never cut.
    const double width = std::max(1.0, page.width() - 2 * pageMargin);
    const double height = std::max(1.0, page.height() - 2 * pageMargin);
    const double beside = std::min(width / (2 * cellUnits), height / tallUnits);
    const double under = std::min(width / cellUnits, height / (2 * tallUnits));
    g.stacked = under > beside * 1.05;
    g.scale = std::min(largestScale, std::max(beside, under));

    const QSizeF cell(cellUnits * g.scale, tallUnits * g.scale);
    const QSizeF both = g.stacked ? QSizeF(cell.width(), 2 * cell.height())
                                  : QSizeF(2 * cell.width(), cell.height());
    const double top = (page.height() - both.height()) / 2;
    const double start = (page.width() - both.width()) / 2;
    g.modelCell = QRectF(QPointF(start, top), cell);
    g.learnerCell =
        g.modelCell.translated(g.stacked ? QPointF(0, cell.height()) : QPointF(cell.width(), 0));
    // The model is centred in its cell by its own extent.
    const double inset = (cellUnits - modelWidth) / 2 - left;
    g.topUnits = topUnits;
    g.modelOrigin = QPointF(g.modelCell.left() + inset * g.scale, top - topUnits * g.scale);
    g.learnerOrigin = g.modelOrigin + (g.learnerCell.topLeft() - g.modelCell.topLeft());
    return g;
}

QRectF boundsOf(const StrokeList &strokes)
{
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const Stroke &stroke : strokes)
        for (QPointF p : stroke) {
            left = any ? std::min(left, p.x()) : p.x();
            right = any ? std::max(right, p.x()) : p.x();
            top = any ? std::min(top, p.y()) : p.y();
            bottom = any ? std::max(bottom, p.y()) : p.y();
            any = true;
        }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}
