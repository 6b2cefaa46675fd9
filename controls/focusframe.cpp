// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/focusframe.h"

#include <QKeyEvent>
#include <QPainter>

void drawFocusFrame(QPainter &painter, const QRect &area)
{
    const QRect frame = area.adjusted(0, 0, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawRect(frame);
    painter.restore();
}

bool isActivationKey(const QKeyEvent &event)
{
    if (event.isAutoRepeat() || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return ||
           event.key() == Qt::Key_Enter;
}
