// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/panel.h"

#include "controls/colors.h"

#include "controls/accessibility.h"
#include "controls/focusframe.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

void frameLines(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

void drawBevel(QPainter &painter, QRect area, TPanel::Bevel bevel, int width)
{
    if (bevel == TPanel::Bevel::None)
        return;
    const QColor light(255, 255, 255);
    const QColor shadow(128, 128, 128);
    const QColor &topLeft = bevel == TPanel::Bevel::Raised ? light : shadow;
    const QColor &bottomRight = bevel == TPanel::Bevel::Raised ? shadow : light;
    for (int i = 0; i < width; ++i)
        frameLines(painter, area.adjusted(i, i, -i, -i), topLeft, bottomRight);
}

} // namespace

TPanel::TPanel(QWidget *parent) : QFrame(parent)
{
    installAccessibility();
}

void TPanel::setColor(quint32 color)
{
    Color = color;
    UsesButtonFace = false;
    update();
}

int TPanel::frameThickness() const
{
    return (SunkenEdge ? sunkenEdgeWidth : 0) + (BevelOuter == Bevel::None ? 0 : BevelWidth) +
           BorderWidth + (BevelInner == Bevel::None ? 0 : BevelWidth);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor fill = UsesButtonFace ? palette().color(QPalette::Button) : fromBgr(Color);
    painter.fillRect(rect(), fill);
    QRect area = rect();
    if (SunkenEdge) {
        frameLines(painter, area, QColor(160, 160, 160), QColor(255, 255, 255));
        frameLines(painter, area.adjusted(1, 1, -1, -1), QColor(105, 105, 105),
                   QColor(227, 227, 227));
        area.adjust(sunkenEdgeWidth, sunkenEdgeWidth, -sunkenEdgeWidth, -sunkenEdgeWidth);
    }
    drawBevel(painter, area, BevelOuter, BevelWidth);
    const int outer = BevelOuter == Bevel::None ? 0 : BevelWidth;
    const int inset = outer + BorderWidth;
    drawBevel(painter, area.adjusted(inset, inset, -inset, -inset), BevelInner, BevelWidth);
    if (hasFocus() && focusCue_.shown) {
        const int inner = frameThickness() + 1;
        drawFocusFrame(painter, rect().adjusted(inner, inner, -inner, -inner));
    }
}

void TPanel::setChecked(bool checked)
{
    if (checked_ == checked)
        return;
    checked_ = checked;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TPanel::setPressable(bool pressable)
{
    pressable_ = pressable;
    setFocusPolicy(pressable ? Qt::TabFocus : Qt::NoFocus);
}

void TPanel::focusInEvent(QFocusEvent *event)
{
    focusCue_.focusIn(event->reason());
    QFrame::focusInEvent(event);
}

void TPanel::keyPressEvent(QKeyEvent *event)
{
    if (pressable_ && focusCue_.shown && isActivationKey(*event)) {
        event->accept();
        activate();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TPanel::mousePressEvent(QMouseEvent *event)
{
    click_.press(*event);
    // Accepted, so a press on a panel never reaches the window beneath.
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = click_.release(*event, *this);
    event->accept();
    if (click)
        emit clicked();
}
