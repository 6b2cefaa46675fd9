// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/paintbox.h"

#include "controls/accessibility.h"
#include "controls/colors.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A dot reaches the window system within this of being drawn: half a frame at
// 60 Hz, so the paint and its trip to the server still fit in the frame.
constexpr qint64 showDeadlineNs = 8'000'000;
// At the rocket speed a dot costs less than a microsecond; the clock is read
// once in this many dots, which keeps the deadline within a few tens of them.
constexpr int dotsPerClockRead = 16;

// A board that grows widens by this much at a time, and the view keeps this
// much of the board ahead of the pen as it follows it.
constexpr int growthStep = 128;
constexpr int penLead = 48;
// No drawing is wider: 26 characters of the widest letters stay well inside it.
constexpr int widestDrawing = 16384;
constexpr int scrollBarHeight = 10;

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
    view_ = size();
    scrollX_ = 0;
    if (scrollBar_)
        scrollBar_->hide();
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
    const int right = baseline_->x2() > 0 ? baseline_->x2() : surface_.width() + baseline_->x2();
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
    update(inView(QRect(from, to).normalized().adjusted(-1, -1, 1, 1)));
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
    update(inView(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))));
}

void TPaintBox::plot(int x, int y, quint32 color)
{
    if (growsRight_ && x >= surface_.width() && x < widestDrawing && y >= 0)
        growTo(std::min(widestDrawing, x + growthStep));
    if (x < 0 || y < 0 || x >= surface_.width() || y >= surface_.height())
        return;
    if (growsRight_)
        followPen(x);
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
    update(inView(dirty_));
    dirty_ = QRect();
}

void TPaintBox::showDotsBeforePause(qint64 pauseMs)
{
    if (!dotsDue(pauseMs))
        return;
    repaint(inView(dirty_));
    dirty_ = QRect();
}

void TPaintBox::growTo(int newWidth)
{
    const int oldWidth = surface_.width();
    QImage wider(qCeil(newWidth * ratio_), image_.height(), QImage::Format_RGB32);
    wider.fill(rgbOf(Color));
    const qsizetype oldRow = qsizetype(image_.width()) * 4;
    for (int y = 0; y < image_.height(); ++y)
        std::memcpy(wider.scanLine(y), image_.constScanLine(y), size_t(oldRow));
    wider.setDevicePixelRatio(ratio_);
    image_ = wider;
    surface_.setWidth(newWidth);

    // The baseline runs on to the new end: over the old end's gap too, but
    // never over a dot already there.
    if (baseline_ && baseline_->x2() <= 0) {
        const QRgb teal = rgbOf(bgr::teal);
        const QRgb board = rgbOf(Color);
        const int y = baseline_->y1();
        for (int x = oldWidth + baseline_->x2(); x < newWidth + baseline_->x2(); ++x) {
            if (x >= 0 && image_.pixel(devicePixels({x, y}, {x, y}).topLeft()) == board)
                setDot({x, y}, teal);
        }
    }

    if (!scrollBar_) {
        scrollBar_ = new QScrollBar(Qt::Horizontal, this);
        scrollBar_->setObjectName(QStringLiteral("ScrollBar"));
        scrollBar_->setAccessibleName(tr("Défiler le long du tracé"));
        connect(scrollBar_, &QScrollBar::valueChanged, this,
                [this](int value) { scrollTo(value); });
    }
    scrollBar_->setGeometry(0, height() - scrollBarHeight, width(), scrollBarHeight);
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, surface_.width() - width());
    scrollBar_->setPageStep(width());
    scrollBar_->setSingleStep(16);
    scrollBar_->setValue(scrollX_);
    scrollBar_->show();
}

void TPaintBox::followPen(int x)
{
    const int ahead = x + penLead - width();
    if (ahead > scrollX_)
        scrollTo(ahead);
}

void TPaintBox::scrollTo(int offset)
{
    const int clamped = std::clamp(offset, 0, std::max(0, surface_.width() - width()));
    if (clamped == scrollX_)
        return;
    scrollX_ = clamped;
    if (scrollBar_) {
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setValue(scrollX_);
    }
    // The whole view moves: what was waiting to be shown goes with it.
    dirty_ = QRect();
    update();
}

void TPaintBox::wheelEvent(QWheelEvent *event)
{
    if (surface_.width() <= width()) {
        event->ignore();
        return;
    }
    const QPoint steps = event->angleDelta();
    // Either wheel moves along the word: down or right goes on towards its end.
    const int delta = steps.x() != 0 ? steps.x() : steps.y();
    scrollTo(scrollX_ - delta / 4);
    event->accept();
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    if (surface_.width() <= width() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragFrom_ = event->position().toPoint();
    dragOffset_ = scrollX_;
    event->accept();
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragFrom_ || !(event->buttons() & Qt::LeftButton)) {
        dragFrom_.reset();
        event->ignore();
        return;
    }
    // The drawing moves with the pointer, as a sheet of paper pushed along.
    scrollTo(dragOffset_ - (event->position().toPoint().x() - dragFrom_->x()));
    event->accept();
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
    const QRect drawn = area.translated(scrollX_, 0);
    if (!QRect(QPoint(), surface_).contains(drawn))
        painter.fillRect(area, fromBgr(Color));
    painter.drawImage(QRectF(area), image_,
                      QRectF(drawn.x() * ratio_, drawn.y() * ratio_, drawn.width() * ratio_,
                             drawn.height() * ratio_));
}

void TPaintBox::resizeEvent(QResizeEvent *)
{
    // A new size starts a new drawing: what was drawn belongs to the old size.
    // The resize Qt delivers at the first showing changes nothing and must
    // not wipe what was drawn before it.
    if (view_ != size())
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
