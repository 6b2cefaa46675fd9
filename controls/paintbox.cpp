// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/paintbox.h"

#include "controls/accessibility.h"
#include "controls/colors.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <QtMath>

#include <cstdlib>

namespace {

// A dot reaches the window system within this of being drawn: half a frame at
// 60 Hz, so the paint and its trip to the server still fit in the frame.
constexpr qint64 showDeadlineNs = 8'000'000;
// At the rocket speed a dot costs less than a microsecond; the clock is read
// once in this many dots, which keeps the deadline within a few tens of them.
constexpr int dotsPerClockRead = 16;

QRgb rgbOf(quint32 color)
{
    return fromBgr(color).rgb();
}

} // namespace

TPaintBox::TPaintBox(quint32 color, QWidget *parent) : QWidget(parent), Color(color), brush_(color)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock_.start();
    installAccessibility();
}

void TPaintBox::reset()
{
    surface_ = size().expandedTo(QSize(1, 1));
    ratio_ = devicePixelRatioF();
    dotSide_ = std::max(1, qRound(ratio_));
    image_ = QImage(qCeil(surface_.width() * ratio_), qCeil(surface_.height() * ratio_),
                    QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    image_.fill(rgbOf(Color));
    brush_ = Color;
    if (OnPaint)
        OnPaint();
    update();
}

void TPaintBox::setBaseline(int y, int left, int right)
{
    baseline_ = QLine(left, y, right, y);
}

void TPaintBox::drawBaseline()
{
    if (!baseline_)
        return;
    const int right = baseline_->x2() > 0 ? baseline_->x2() : width() + baseline_->x2();
    setPenColor(bgr::teal);
    moveTo(baseline_->x1(), baseline_->y1());
    lineTo(right, baseline_->y1());
}

QRect TPaintBox::devicePixels(QPoint topLeft, QPoint bottomRight) const
{
    if (ratio_ == 1)
        return QRect(topLeft, bottomRight);
    return QRect(QPoint(qRound(topLeft.x() * ratio_), qRound(topLeft.y() * ratio_)),
                 QPoint(qRound(bottomRight.x() * ratio_) + dotSide_ - 1,
                        qRound(bottomRight.y() * ratio_) + dotSide_ - 1));
}

void TPaintBox::setDot(QPoint at, QRgb rgb)
{
    if (ratio_ == 1) {
        image_.setPixel(at, rgb);
        return;
    }
    const QRect square = devicePixels(at, at) & image_.rect();
    for (int y = square.top(); y <= square.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image_.scanLine(y));
        for (int x = square.left(); x <= square.right(); ++x)
            line[x] = rgb;
    }
}

void TPaintBox::fillSurface(const QRect &area, const QColor &color)
{
    // Painted in device pixels, so an edge of the surface is as wide as a dot.
    QImage device(image_.bits(), image_.width(), image_.height(), image_.bytesPerLine(),
                  image_.format());
    QPainter painter(&device);
    painter.fillRect(devicePixels(area.topLeft(), area.bottomRight()), color);
}

void TPaintBox::moveTo(int x, int y)
{
    penPosition_ = QPoint(x, y);
}

void TPaintBox::lineTo(int x, int y)
{
    const QPoint from = penPosition_;
    const QPoint to(x, y);
    // Bresenham, so the last point can be left out exactly as a GDI line does.
    int dx = std::abs(to.x() - from.x()), sx = from.x() < to.x() ? 1 : -1;
    int dy = -std::abs(to.y() - from.y()), sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    const QRgb rgb = rgbOf(pen_);
    const QRect surface(QPoint(), surface_);
    while (p != to) {
        if (surface.contains(p))
            setDot(p, rgb);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (e2 <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
    penPosition_ = to;
    update(QRect(from, to).normalized().adjusted(-1, -1, 1, 1));
}

void TPaintBox::rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    fillSurface(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), fromBgr(brush_));
    const QColor pen = fromBgr(pen_);
    fillSurface(QRect(left, top, right - left, 1), pen);
    fillSurface(QRect(left, bottom - 1, right - left, 1), pen);
    fillSurface(QRect(left, top, 1, bottom - top), pen);
    fillSurface(QRect(right - 1, top, 1, bottom - top), pen);
    update(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void TPaintBox::plot(int x, int y, quint32 color)
{
    if (x < 0 || y < 0 || x >= surface_.width() || y >= surface_.height())
        return;
    setDot(QPoint(x, y), rgbOf(color));
    if (dirty_.isEmpty()) {
        dirtySinceNs_ = clock_.nsecsElapsed();
        dotsSinceClockRead_ = 0;
    }
    dirty_ |= QRect(x, y, 1, 1);
}

bool TPaintBox::dotsDue(qint64 nextChanceMs)
{
    if (dirty_.isEmpty())
        return false;
    if (nextChanceMs == 0 && ++dotsSinceClockRead_ < dotsPerClockRead)
        return false;
    dotsSinceClockRead_ = 0;
    return clock_.nsecsElapsed() - dirtySinceNs_ + nextChanceMs * 1'000'000 >= showDeadlineNs;
}

void TPaintBox::flushDots(bool force, qint64 nextChanceMs)
{
    // An update for every dot costs far more than the dot once the window
    // system queues them; one a frame is all the eye can see anyway.
    if (dirty_.isEmpty() || !(force || dotsDue(nextChanceMs)))
        return;
    update(dirty_);
    dirty_ = QRect();
}

void TPaintBox::showDotsBeforePause(qint64 pauseMs)
{
    if (!dotsDue(pauseMs))
        return;
    repaint(dirty_);
    dirty_ = QRect();
}

quint32 TPaintBox::pixel(int x, int y) const
{
    const QRgb rgb = image_.pixel(devicePixels(QPoint(x, y), QPoint(x, y)).topLeft());
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

void TPaintBox::paintEvent(QPaintEvent *event)
{
    // Moved to a screen of another density: the drawing is kept, in pixels
    // of the new screen.
    if (devicePixelRatioF() != ratio_ && !image_.isNull()) {
        ratio_ = devicePixelRatioF();
        dotSide_ = std::max(1, qRound(ratio_));
        image_ = image_.scaled(qCeil(surface_.width() * ratio_), qCeil(surface_.height() * ratio_),
                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
        image_.setDevicePixelRatio(ratio_);
    }
    QPainter painter(this);
    const QRect area = event->rect();
    if (!QRect(QPoint(), surface_).contains(area))
        painter.fillRect(area, fromBgr(Color));
    painter.drawImage(QRectF(area), image_,
                      QRectF(area.x() * ratio_, area.y() * ratio_, area.width() * ratio_,
                             area.height() * ratio_));
}

void TPaintBox::resizeEvent(QResizeEvent *)
{
    // A new size starts a new drawing: what was drawn belongs to the old size.
    // The resize Qt delivers at the first showing changes nothing and must
    // not wipe what was drawn before it.
    if (surface_ != size())
        reset();
}

void PaintBoxTracing::drawBaseline()
{
    box_.drawBaseline();
}

void PaintBoxTracing::plot(int x, int y)
{
    box_.plot(x, y, bgr::white);
}

void PaintBoxTracing::pauseThenDispatch(quint32 delayMs)
{
    if (delayMs > 0) {
        // A dot that would wait past its deadline through the pause is shown
        // before it, not after.
        box_.showDotsBeforePause(delayMs);
        QThread::msleep(delayMs);
    } else {
        box_.flushDots(false);
    }
    QCoreApplication::processEvents();
}

void PaintBoxTracing::dotsEnded()
{
    if (showsEachLetterEnd_)
        box_.flushDots(true);
}
