// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/paintbox.h"

#include "controls/colors.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>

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
}

void TPaintBox::reset()
{
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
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
    while (p != to) {
        if (image_.rect().contains(p))
            image_.setPixel(p, rgb);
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
    QPainter painter(&image_);
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), fromBgr(brush_));
    const QColor pen = fromBgr(pen_);
    painter.fillRect(QRect(left, top, right - left, 1), pen);
    painter.fillRect(QRect(left, bottom - 1, right - left, 1), pen);
    painter.fillRect(QRect(left, top, 1, bottom - top), pen);
    painter.fillRect(QRect(right - 1, top, 1, bottom - top), pen);
    update(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void TPaintBox::plot(int x, int y, quint32 color)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    image_.setPixel(x, y, rgbOf(color));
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
    const QRgb rgb = image_.pixel(x, y);
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

void TPaintBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (!image_.rect().contains(area))
        painter.fillRect(area, fromBgr(Color));
    painter.drawImage(area, image_, area);
}

void TPaintBox::resizeEvent(QResizeEvent *)
{
    // A new size starts a new drawing: what was drawn belongs to the old size.
    // The resize Qt delivers at the first showing changes nothing and must
    // not wipe what was drawn before it.
    if (image_.size() != size())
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
