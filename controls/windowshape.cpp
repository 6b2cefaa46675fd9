// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/windowshape.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

namespace {

// Paints the window's colour inside its outline before the window paints
// itself; what lies outside stays clear.
class ShapePainter final : public QObject
{
public:
    using QObject::QObject;

    // Runs ahead of the window's own handler. The cast holds because applyRoundedShape installs
    // this filter only on a QWidget, and the painter is gone by the end of the block, before the
    // window opens its own.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto &window = static_cast<QWidget &>(*watched);
            QPainter painter(&window);
            painter.setClipRegion(roundedShape(window.width(), window.height()));
            painter.fillRect(window.rect(), window.palette().color(QPalette::Window));
        }
        // Not consumed, so the window's own painting follows on top of the colour.
        return false;
    }
};

} // namespace

// Two crossed rectangles leave four corner notches, which the ellipses round off. For 100 x 80 the
// bars are 74 x 74 at (13, 3) and 94 x 54 at (3, 13).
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
    // The mask is fixed at the present size, so a resized window needs another call; the attribute
    // test below then keeps a second filter from being added.
    window.setMask(roundedShape(window.width(), window.height()));
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        !window.testAttribute(Qt::WA_TranslucentBackground)) {
        window.setAttribute(Qt::WA_TranslucentBackground);
        window.installEventFilter(new ShapePainter(&window));
    }
}
