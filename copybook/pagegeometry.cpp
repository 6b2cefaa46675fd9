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

    const double grown = referenceScale * std::min(page.width() / referenceSize.width(),
                                                   page.height() / referenceSize.height());
    // A long word shrinks until both of its cells fit side by side.
    const double fitting = std::min((page.width() - 2 * pageMargin) / (2 * cellUnits),
                                    (page.height() - 2 * pageMargin) / tallUnits);
    g.scale = std::max(0.5, std::min(grown, fitting));

    const QSizeF cell(cellUnits * g.scale, tallUnits * g.scale);
    const double top = (page.height() - cell.height()) / 2;
    const double start = (page.width() - 2 * cell.width()) / 2;
    g.modelCell = QRectF(QPointF(start, top), cell);
    g.learnerCell = QRectF(QPointF(start + cell.width(), top), cell);
    // The model is centred in its cell by its own extent.
    const double inset = (cellUnits - modelWidth) / 2 - left;
    g.topUnits = topUnits;
    g.modelOrigin = QPointF(g.modelCell.left() + inset * g.scale, top - topUnits * g.scale);
    g.learnerOrigin = g.modelOrigin + QPointF(cell.width(), 0);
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
