// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/focusframe.h"

#include <QKeyEvent>
#include <QPainter>

void drawFocusFrame(QPainter &painter, const QRect &area)
{
    const auto ring = [&painter](const QRect &r, const QColor &colour) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
    };
    for (int i = 0; i < focusFrameWidth; ++i)
        ring(area.adjusted(i, i, -i, -i), i == 1 ? Qt::white : Qt::black);
}

bool isActivationKey(const QKeyEvent &event)
{
    if (event.isAutoRepeat() || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return ||
           event.key() == Qt::Key_Enter;
}
