// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <vector>

// The one-pixel centre line of a filled glyph outline, drawn at a resolution
// several times finer than the boards so that thin hairlines survive.
class Skeleton
{
public:
    // `outline` is in board units (y down, baseline at 75); `resolution` is the
    // number of raster pixels per board unit.
    Skeleton(const QPainterPath &outline, int resolution);

    int width() const { return width_; }
    int height() const { return height_; }
    int resolution() const { return resolution_; }
    bool on(int x, int y) const;
    bool empty() const { return count_ == 0; }

    QPointF toBoard(QPoint pixel) const;
    QPoint toPixel(QPointF board) const;

    // The centre-line pixel nearest to a point in board units.
    QPoint nearest(QPointF board) const;

    // The shortest route along the centre line from one pixel to another, both
    // included; empty when they are not connected.
    std::vector<QPoint> route(QPoint from, QPoint to) const;

    // Every connected piece of the centre line walked once, each as one pen
    // path: side branches are taken shortest first and retraced, the longest
    // is left last so that it needs no way back.
    std::vector<std::vector<QPoint>> walkAll() const;

    // The outline filled, for the preview pictures.
    bool filled(int x, int y) const;

private:
    int index(QPoint p) const { return p.y() * width_ + p.x(); }
    int neighbourCount(int x, int y) const;
    int farthestFrom(int start) const; // along the line, within its piece
    void thin();
    void pruneSpurs(int maxLength);

    int width_ = 0;
    int height_ = 0;
    int resolution_ = 1;
    int count_ = 0;
    QPointF origin_;
    std::vector<unsigned char> pixels_;
    std::vector<unsigned char> fill_;
};
