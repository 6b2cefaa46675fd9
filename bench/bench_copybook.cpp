// SPDX-License-Identifier: GPL-3.0-or-later
// How long the copybook takes from a pointer move to the ink painted, against
// a bare widget repainting the same small box in the same run, on an empty
// learner's cell and on one already full of strokes. Run it offscreen or
// under an X server (QT_QPA_PLATFORM=xcb) to see what the window system adds.
#include "copybook/copybookwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The least a repaint can cost: a widget that fills what it is asked to paint.
class BareWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
};

void send(QWidget &widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Microseconds from each change to the paint that shows it.
template <typename Change> QList<double> latencies(QWidget &widget, int count, Change change)
{
    PaintCounter counter;
    widget.installEventFilter(&counter);
    QList<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        const int before = counter.paints;
        timer.start();
        change(i);
        while (counter.paints == before)
            QCoreApplication::processEvents();
        times << double(timer.nsecsElapsed()) / 1000;
    }
    widget.removeEventFilter(&counter);
    std::sort(times.begin(), times.end());
    return times;
}

double percentile(const QList<double> &sorted, double p)
{
    return sorted[std::min<qsizetype>(sorted.size() - 1, qsizetype(p * double(sorted.size())))];
}

QPointF pathPoint(const QRectF &cell, int i)
{
    // A loop round and round the cell, a pixel or two a move, as a hand goes.
    const double angle = i * 0.05;
    return cell.center() + QPointF(std::cos(angle) * cell.width() * 0.35,
                                   std::sin(angle * 1.3) * cell.height() * 0.3);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
    if (!fonts.complete) {
        std::fprintf(stderr, "the fonts are missing\n");
        return 1;
    }
    CopybookWindow window(fonts, nullptr, 230);
    window.chooseLevel(CopybookWindow::Level::Trace);
    window.show();
    CopybookPage &page = window.page();
    const QRectF cell = page.geometry().learnerCell;

    BareWidget bare;
    bare.resize(page.size());
    bare.show();
    QCoreApplication::processEvents();

    constexpr int moves = 2000;
    const QList<double> baseline = latencies(bare, moves, [&](int i) {
        const QPoint at = pathPoint(cell, i).toPoint();
        bare.update(QRect(at, QSize(1, 1)).adjusted(-5, -5, 5, 5));
    });

    auto writing = [&](int i) {
        send(page, QEvent::MouseMove, pathPoint(cell, i), Qt::NoButton, Qt::LeftButton);
    };
    send(page, QEvent::MouseButtonPress, pathPoint(cell, 0), Qt::LeftButton, Qt::LeftButton);
    const QList<double> empty = latencies(page, moves, writing);
    send(page, QEvent::MouseButtonRelease, pathPoint(cell, moves), Qt::LeftButton, Qt::NoButton);

    // A cell already crossed by forty strokes of a hundred points each.
    for (int s = 0; s < 40; ++s) {
        send(page, QEvent::MouseButtonPress, pathPoint(cell, s * 100), Qt::LeftButton,
             Qt::LeftButton);
        for (int i = 1; i < 100; ++i)
            send(page, QEvent::MouseMove, pathPoint(cell, s * 100 + i), Qt::NoButton,
                 Qt::LeftButton);
        send(page, QEvent::MouseButtonRelease, pathPoint(cell, s * 100 + 100), Qt::LeftButton,
             Qt::NoButton);
    }
    send(page, QEvent::MouseButtonPress, pathPoint(cell, 0), Qt::LeftButton, Qt::LeftButton);
    const QList<double> full = latencies(page, moves, writing);
    send(page, QEvent::MouseButtonRelease, pathPoint(cell, moves), Qt::LeftButton, Qt::NoButton);

    // Frames while writing: moves arrive every millisecond, faster than any
    // screen; how many paints show them in a second, and how many moves each
    // paint carries.
    PaintCounter counter;
    page.installEventFilter(&counter);
    int sent = 0;
    QTimer pointer;
    pointer.setInterval(1);
    QObject::connect(&pointer, &QTimer::timeout, [&] {
        send(page, QEvent::MouseMove, pathPoint(cell, sent), Qt::NoButton, Qt::LeftButton);
        ++sent;
    });
    send(page, QEvent::MouseButtonPress, pathPoint(cell, 0), Qt::LeftButton, Qt::LeftButton);
    QEventLoop loop;
    QElapsedTimer second;
    second.start();
    pointer.start();
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    pointer.stop();
    const double seconds = double(second.nsecsElapsed()) / 1e9;
    send(page, QEvent::MouseButtonRelease, pathPoint(cell, sent), Qt::LeftButton, Qt::NoButton);
    page.removeEventFilter(&counter);

    constexpr double frameUs = 1e6 / 60;
    const double bareMedian = percentile(baseline, 0.5);
    std::printf("bare widget, a move's box repainted: median %.1f us, 99%% %.1f us\n", bareMedian,
                percentile(baseline, 0.99));
    for (const auto &[name, times] :
         {std::pair{"empty cell", empty}, std::pair{"cell with 40 strokes", full}}) {
        std::printf("copybook, %s: median %.1f us (%.2f x bare), 99%% %.1f us (%.2f x bare), "
                    "worst %.1f us = %.3f of a 60 Hz frame\n",
                    name, percentile(times, 0.5), percentile(times, 0.5) / bareMedian,
                    percentile(times, 0.99), percentile(times, 0.99) / percentile(baseline, 0.99),
                    times.last(), times.last() / frameUs);
    }
    std::printf("while writing: %.0f moves/s painted in %.0f paints/s (%.2f x a 60 Hz screen's "
                "frames), %.1f moves a paint\n",
                sent / seconds, counter.paints / seconds, counter.paints / seconds / 60,
                counter.paints ? double(sent) / counter.paints : 0.0);
    return 0;
}
