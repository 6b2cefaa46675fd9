// SPDX-License-Identifier: GPL-3.0-or-later
// How long the copybook takes from a pointer move to the ink painted, against
// a bare widget repainting the same small box in the same run, on an empty
// learner's cell and on one already full of strokes. Run it offscreen or
// under an X server (QT_QPA_PLATFORM=xcb) to see what the window system adds.
#include "copybook/coach.h"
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

// When each of a widget's paints ended, on a clock the caller starts.
class PaintClock : public QObject
{
public:
    const QElapsedTimer *timer = nullptr;
    QList<qint64> painted;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !timer)
            return false;
        watched->event(event);
        painted << timer->nsecsElapsed();
        return true;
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

// Forty strokes of a hundred points each, looping round the cell; at a
// checking level most of them are wrong. Each is painted once written, as
// the window would between a learner's strokes.
void fill(CopybookPage &page, const QRectF &cell)
{
    for (int s = 0; s < 40; ++s) {
        send(page, QEvent::MouseButtonPress, pathPoint(cell, s * 100), Qt::LeftButton,
             Qt::LeftButton);
        for (int i = 1; i < 100; ++i)
            send(page, QEvent::MouseMove, pathPoint(cell, s * 100 + i), Qt::NoButton,
                 Qt::LeftButton);
        send(page, QEvent::MouseButtonRelease, pathPoint(cell, s * 100 + 100), Qt::LeftButton,
             Qt::NoButton);
        QCoreApplication::processEvents();
    }
}

qsizetype rejectedIn(const CopybookPage &page)
{
    qsizetype n = 0;
    for (qsizetype s = 0; s < page.learnerStrokes().size(); ++s)
        n += page.strokeState(s) == CopybookPage::StrokeState::Rejected;
    return n;
}

// Lets the fades run out and empties the cell for the next measure.
void settle(CopybookWindow &window)
{
    while (window.coach().isBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.page().clearStrokes();
    QCoreApplication::processEvents();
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
    settle(window);

    // A cell crossed by forty strokes, most of them wrong: red, fading all
    // the while the next one is written.
    fill(page, cell);
    const qsizetype fading = rejectedIn(page);
    send(page, QEvent::MouseButtonPress, pathPoint(cell, 0), Qt::LeftButton, Qt::LeftButton);
    const QList<double> full = latencies(page, moves, writing);
    send(page, QEvent::MouseButtonRelease, pathPoint(cell, moves), Qt::LeftButton, Qt::NoButton);
    settle(window);

    // The same forty strokes left as written, watching: no checker, no fade.
    window.chooseLevel(CopybookWindow::Level::Watch);
    QCoreApplication::processEvents();
    fill(page, cell);
    send(page, QEvent::MouseButtonPress, pathPoint(cell, 0), Qt::LeftButton, Qt::LeftButton);
    const QList<double> still = latencies(page, moves, writing);
    send(page, QEvent::MouseButtonRelease, pathPoint(cell, moves), Qt::LeftButton, Qt::NoButton);
    window.chooseLevel(CopybookWindow::Level::Trace);
    settle(window);

    // Frames while writing over forty fading strokes: moves arrive every
    // millisecond, faster than any screen; how many paints show them in a
    // second, how many moves each paint carries and how long a move waits
    // for the paint that shows it.
    fill(page, cell);
    PaintClock clock;
    page.installEventFilter(&clock);
    QList<qint64> sentAt;
    QElapsedTimer second;
    QTimer pointer;
    pointer.setInterval(1);
    pointer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pointer, &QTimer::timeout, [&] {
        sentAt << second.nsecsElapsed();
        send(page, QEvent::MouseMove, pathPoint(cell, int(sentAt.size())), Qt::NoButton,
             Qt::LeftButton);
    });
    send(page, QEvent::MouseButtonPress, pathPoint(cell, 0), Qt::LeftButton, Qt::LeftButton);
    QEventLoop loop;
    second.start();
    clock.timer = &second;
    pointer.start();
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    pointer.stop();
    const double seconds = double(second.nsecsElapsed()) / 1e9;
    while (clock.painted.isEmpty() || clock.painted.last() < sentAt.last())
        QCoreApplication::processEvents();
    const qsizetype sent = sentAt.size();
    const qsizetype kept = page.learnerStrokes().last().size() - 1; // the press's point
    send(page, QEvent::MouseButtonRelease, pathPoint(cell, int(sent)), Qt::LeftButton,
         Qt::NoButton);
    page.removeEventFilter(&clock);
    QList<double> waits;
    for (qint64 at : sentAt)
        waits << double(*std::lower_bound(clock.painted.begin(), clock.painted.end(), at) - at) /
                     1000;
    std::sort(waits.begin(), waits.end());

    constexpr double frameUs = 1e6 / 60;
    const double bareMedian = percentile(baseline, 0.5);
    std::printf("bare widget, a move's box repainted: median %.1f us, 99%% %.1f us\n", bareMedian,
                percentile(baseline, 0.99));
    for (const auto &[name, times] :
         {std::pair{QStringLiteral("empty cell"), empty},
          std::pair{QStringLiteral("cell with 40 strokes, %1 red and fading").arg(fading), full},
          std::pair{QStringLiteral("cell with 40 strokes, watching"), still}}) {
        std::printf("copybook, %s: median %.1f us (%.2f x bare), 99%% %.1f us (%.2f x bare), "
                    "worst %.1f us = %.3f of a 60 Hz frame\n",
                    qPrintable(name), percentile(times, 0.5), percentile(times, 0.5) / bareMedian,
                    percentile(times, 0.99), percentile(times, 0.99) / percentile(baseline, 0.99),
                    times.last(), times.last() / frameUs);
    }
    const qsizetype paints = clock.painted.size();
    std::printf("while writing over 40 fading strokes: %.0f moves/s painted in %.0f paints/s "
                "(%.2f x a 60 Hz screen's frames), %.1f moves a paint, %lld of %lld moves in "
                "the ink\n",
                double(sent) / seconds, double(paints) / seconds, double(paints) / seconds / 60,
                paints ? double(sent) / double(paints) : 0.0, (long long)kept, (long long)sent);
    std::printf("  a move's wait for its paint: median %.1f us, 99%% %.1f us, worst %.1f us = "
                "%.3f of a 60 Hz frame\n",
                percentile(waits, 0.5), percentile(waits, 0.99), waits.last(),
                waits.last() / frameUs);
    return 0;
}
