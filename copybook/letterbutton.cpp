// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/letterbutton.h"

#include "controls/errorguard.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QPainterPath star(QPointF centre, double radius)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.45 : radius;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF p = centre + QPointF(std::cos(angle), std::sin(angle)) * r;
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

} // namespace

LetterButton::LetterButton(quint8 code, QWidget *parent) : QToolButton(parent), code_(code) {}

void LetterButton::setStars(int stars)
{
    stars_ = std::clamp(stars, 0, mostStars);
    update();
}

void LetterButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    guarded([this] {
        if (stars_ == 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(0x8A, 0x5A, 0x08), 0.6));
        painter.setBrush(QColor(0xFF, 0xC1, 0x07));
        const double radius = 2.6;
        const double step = 2 * radius + 0.5;
        const double left = width() / 2.0 - (stars_ - 1) * step / 2;
        for (int i = 0; i < stars_; ++i)
            painter.drawPath(star(QPointF(left + i * step, height() - radius - 1.5), radius));
    });
}
