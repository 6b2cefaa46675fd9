// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/colors.h"
#include "core/tracer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <QLine>

#include <functional>
#include <optional>

class QScrollBar;

// A drawing surface that keeps what is drawn on it in a backing image, so a
// repaint by the window system shows it again. Only reset() starts it afresh:
// it fills the surface with its colour and runs the paint handler, which
// draws the surface's baseline through drawBaseline().
class TPaintBox : public QWidget
{
    Q_OBJECT

public:
    TPaintBox(quint32 color, QWidget *parent = nullptr);

    quint32 Color;
    std::function<void()> OnPaint;

    void reset();

    // A board whose drawing may run past its right edge (the word board): the
    // backing image widens as dots land beyond it, the view follows them, and
    // a scroll bar, the wheel or a drag bring back what went out of sight.
    // While the drawing fits, nothing of this shows.
    void setGrowsRight(bool grows) { growsRight_ = grows; }
    // How far the view is scrolled into the drawing, in pixels of the surface.
    int scrollOffset() const { return scrollX_; }
    void scrollTo(int offset);
    // The drawing's width, the board's own while it fits.
    int drawingWidth() const { return surface_.width(); }

    // The surface's baseline: row y from x left up to right, right not drawn;
    // a right of 0 or less counts from the surface's right edge, so the line
    // follows a surface that is resized.
    void setBaseline(int y, int left, int right);
    // Draws it with the teal pen, which stays the pen afterwards; nothing
    // when no baseline was set.
    void drawBaseline();

    // The canvas, in the surface's own pixels; colours are 0x00BBGGRR.
    void setPenColor(quint32 color) { pen_ = color; }
    void setBrushColor(quint32 color) { brush_ = color; }
    void moveTo(int x, int y);
    // Draws from the pen position to (x, y), the end point itself not drawn.
    void lineTo(int x, int y);
    // Filled with the brush, outlined with the pen; right and bottom exclusive.
    void rectangle(int left, int top, int right, int bottom);

    // A dot: one pixel of the surface, shown with the next screen update. On
    // a high-density screen the backing image has the screen's device pixels
    // and a pixel of the surface is an even square of them, side the ratio
    // rounded (2 x 2 at 200 %, and at 150 % too).
    void plot(int x, int y, quint32 color);
    // Asks for a repaint of what changed once the oldest dot not yet shown
    // would otherwise wait past the deadline, well inside a frame;
    // nextChanceMs is how long until the caller can flush again. force asks
    // at once.
    void flushDots(bool force, qint64 nextChanceMs = 0);
    // Before a pause of pauseMs: paints what changed at once if its oldest dot
    // would otherwise wait past the deadline.
    void showDotsBeforePause(qint64 pauseMs);

    // The backing image, in device pixels (the surface's own at ratio 1).
    const QImage &image() const { return image_; }
    // The colour of one pixel of the surface.
    quint32 pixel(int x, int y) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool dotsDue(qint64 nextChanceMs);
    // The device pixels of the surface's pixels from top-left to
    // bottom-right, both included.
    QRect devicePixels(QPoint topLeft, QPoint bottomRight) const;
    void setDot(QPoint at, QRgb rgb);
    void fillSurface(const QRect &area, const QColor &color);
    void growTo(int width);
    void followPen(int x);
    // What a rectangle of the drawing covers of the widget.
    QRect inView(const QRect &drawing) const { return drawing.translated(-scrollX_, 0); }

    QImage image_;
    QSize surface_;   // the size of the drawing the backing image holds
    QSize view_;      // the widget's size when the drawing began
    qreal ratio_ = 1; // device pixels to a pixel of the surface
    int dotSide_ = 1; // the side of a dot, in device pixels
    quint32 pen_ = bgr::white;
    quint32 brush_;
    QPoint penPosition_;
    std::optional<QLine> baseline_;
    QRect dirty_;
    QElapsedTimer clock_;
    qint64 dirtySinceNs_ = 0; // when the oldest dot not yet shown was drawn
    int dotsSinceClockRead_ = 0;
    bool growsRight_ = false;
    int scrollX_ = 0;
    QScrollBar *scrollBar_ = nullptr;
    std::optional<QPoint> dragFrom_; // the pointer and the offset when a drag began
    int dragOffset_ = 0;
};

// The tracing world of a board: dots in white on its paint box, the pause
// and the dispatch of pending events between them.
class PaintBoxTracing : public TracingWorld
{
public:
    // A word shows its dots as they come and once at its end, not at the end
    // of every letter: showsEachLetterEnd false.
    explicit PaintBoxTracing(TPaintBox &box, bool showsEachLetterEnd = true)
        : box_(box), showsEachLetterEnd_(showsEachLetterEnd)
    {
    }

    void drawBaseline() override;
    void plot(int x, int y) override;
    void pauseThenDispatch(quint32 delayMs) override;
    void dotsEnded() override;

private:
    TPaintBox &box_;
    bool showsEachLetterEnd_;
};
