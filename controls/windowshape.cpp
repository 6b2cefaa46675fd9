// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/windowshape.h"

#include <QWidget>

QRegion roundedShape(int width, int height)
{
    constexpr int inset = 3;
    constexpr int corner = 20;
    const int left = inset, top = inset;
    const int right = width - inset, bottom = height - inset; // exclusive
    const int half = corner / 2;

    QRegion shape(QRect(left + half, top, right - left - corner, bottom - top));
    shape += QRect(left, top + half, right - left, bottom - top - corner);
    shape += QRegion(left, top, corner, corner, QRegion::Ellipse);
    shape += QRegion(right - corner, top, corner, corner, QRegion::Ellipse);
    shape += QRegion(left, bottom - corner, corner, corner, QRegion::Ellipse);
    shape += QRegion(right - corner, bottom - corner, corner, corner, QRegion::Ellipse);
    return shape;
}

void applyRoundedShape(QWidget &window)
{
    window.setMask(roundedShape(window.width(), window.height()));
}
