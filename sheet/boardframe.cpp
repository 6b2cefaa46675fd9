#include "sheet/boardframe.h"

#include "board/colors.h"

#include <QPainter>

namespace {

void frameLines(QPainter &painter, const QRect &area, const QColor &topLeft,
                const QColor &bottomRight)
{
    painter.fillRect(QRect(area.left(), area.top(), area.width() - 1, 1), topLeft);
    painter.fillRect(QRect(area.left(), area.top(), 1, area.height() - 1), topLeft);
    painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), bottomRight);
    painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), bottomRight);
}

void drawBevel(QPainter &painter, const QRect &area, TPanel::Bevel bevel, int width)
{
    if (bevel == TPanel::Bevel::None)
        return;
    const QColor light(255, 255, 255);
    const QColor shadow(128, 128, 128);
    for (int i = 0; i < width; ++i) {
        const QRect r = area.adjusted(i, i, -i, -i);
        if (bevel == TPanel::Bevel::Raised)
            frameLines(painter, r, light, shadow);
        else
            frameLines(painter, r, shadow, light);
    }
}

} // namespace

void BoardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), fromBgr(Color));
    frameLines(painter, rect(), QColor(160, 160, 160), QColor(255, 255, 255));
    frameLines(painter, rect().adjusted(1, 1, -1, -1), QColor(105, 105, 105),
               QColor(227, 227, 227));
    const QRect panel = rect().adjusted(edgeWidth, edgeWidth, -edgeWidth, -edgeWidth);
    drawBevel(painter, panel, BevelOuter, BevelWidth);
    const int inset = (BevelOuter == Bevel::None ? 0 : BevelWidth) + BorderWidth;
    drawBevel(painter, panel.adjusted(inset, inset, -inset, -inset), BevelInner, BevelWidth);
}
