// SPDX-License-Identifier: GPL-3.0-or-later
// The copybook on the learner's path: a pen held down and moved through the
// X server (XTest), from a thread and a connection of its own, so that a
// window that falls behind cannot hold the pen back; its moves then wait,
// or reach the window merged into fewer, as a hand's do. Run under an X
// server with a window manager (make bench): QT_QPA_PLATFORM=xcb.
// The floor is a bare widget, in the same run, that repaints a small box at
// each move it receives; each copybook figure is given against it.
#include "copybook/coach.h"
#include "copybook/copybookwindow.h"
#include "support/xtestpointer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

qint64 nowNs(Clock::time_point origin)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - origin).count();
}

// A stroke written by the pen: pressed at the first point, moved through the
// others one every interval, lifted at the last. When each move left, on
// the clock both threads read.
class PenStroke
{
public:
    PenStroke(QList<QPoint> points, std::chrono::microseconds interval)
        : points_(std::move(points)), interval_(interval)
    {
    }

    // Writes it from a thread of its own while the caller's event loop runs.
    void write(Clock::time_point origin)
    {
        sentNs_.assign(size_t(points_.size()), 0);
        done_ = false;
        std::thread pen([this, origin] {
            XPointer xpen;
            xpen.moveTo(points_.first());
            xpen.sync();
            xpen.button(true);
            const Clock::time_point start = Clock::now();
            for (qsizetype i = 1; i < points_.size(); ++i) {
                std::this_thread::sleep_until(start + interval_ * i);
                sentNs_[size_t(i)] = nowNs(origin);
                xpen.moveTo(points_[i]);
            }
            xpen.button(false);
            xpen.sync();
            done_ = true;
        });
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done_)
                loop.quit();
        });
        poll.start(2);
        loop.exec();
        pen.join();
        // What the server has sent is taken and painted.
        QElapsedTimer drain;
        drain.start();
        while (drain.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    const QList<QPoint> &points() const { return points_; }
    const std::vector<qint64> &sentNs() const { return sentNs_; }

private:
    QList<QPoint> points_;
    std::chrono::microseconds interval_;
    std::vector<qint64> sentNs_;
    std::atomic<bool> done_ = false;
};

// What a widget received of the pen's moves, and when its paints ended.
class Watch : public QObject
{
public:
    explicit Watch(QWidget &widget, Clock::time_point origin) : widget_(widget), origin_(origin)
    {
        widget.installEventFilter(this);
    }
    ~Watch() override { widget_.removeEventFilter(this); }

    struct Move
    {
        qint64 atNs;
        QPoint screen;
    };
    QList<Move> moves;
    QList<qint64> paintedNs;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            moves.append({nowNs(origin_), move->globalPosition().toPoint()});
        } else if (event->type() == QEvent::Paint) {
            watched->event(event);
            paintedNs.append(nowNs(origin_));
            return true;
        }
        return false;
    }

private:
    QWidget &widget_;
    Clock::time_point origin_;
};

// The least a repaint of a move costs: a widget that fills a small box
// round each point it receives.
class BareWidget : public QWidget
{
protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        update(QRect(event->position().toPoint(), QSize(1, 1)).adjusted(-5, -5, 5, 5));
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
};

struct Figures
{
    qsizetype sent = 0, received = 0;
    QList<double> waitsUs; // from each move sent to the end of the paint that shows it
    double paintsPerSecond = 0;
    double longestPauseMs = 0; // between two paints, while moves were waiting
};

// Moves are told apart by their place: the path never comes back to a point
// within the few moves that could be merged.
Figures measure(const PenStroke &stroke, const Watch &watch)
{
    Figures figures;
    const QList<QPoint> &points = stroke.points();
    const std::vector<qint64> &sent = stroke.sentNs();
    figures.sent = points.size() - 1;
    // The latest move each received one stands for.
    QList<std::pair<qsizetype, qint64>> standsFor;
    qsizetype next = 1;
    for (const Watch::Move &move : watch.moves) {
        for (qsizetype i = next; i < points.size() && i < next + 400; ++i) {
            if (points[i] == move.screen) {
                standsFor.append({i, move.atNs});
                next = i + 1;
                break;
            }
        }
    }
    figures.received = standsFor.size();
    qsizetype r = 0;
    for (qsizetype i = 1; i < points.size(); ++i) {
        while (r < standsFor.size() && standsFor[r].first < i)
            ++r;
        if (r == standsFor.size())
            break; // never received: lifted first
        const auto painted =
            std::lower_bound(watch.paintedNs.begin(), watch.paintedNs.end(), standsFor[r].second);
        if (painted == watch.paintedNs.end())
            break;
        figures.waitsUs.append(double(*painted - sent[size_t(i)]) / 1000);
    }
    std::sort(figures.waitsUs.begin(), figures.waitsUs.end());
    const qint64 first = sent[1], last = sent.back();
    QList<qint64> during;
    for (qint64 at : watch.paintedNs)
        if (at >= first && at <= last + 50'000'000)
            during.append(at);
    figures.paintsPerSecond = double(during.size()) / (double(last - first) / 1e9);
    for (qsizetype i = 1; i < during.size(); ++i)
        figures.longestPauseMs =
            std::max(figures.longestPauseMs, double(during[i] - during[i - 1]) / 1e6);
    return figures;
}

double percentile(const QList<double> &sorted, double p)
{
    if (sorted.isEmpty())
        return 0;
    return sorted[std::min<qsizetype>(sorted.size() - 1, qsizetype(p * double(sorted.size())))];
}

// A loop round and round a rectangle, a few pixels a move, as a hand goes.
QList<QPoint> path(const QRect &area, int first, int count)
{
    QList<QPoint> points;
    for (int i = first; i < first + count; ++i) {
        const double angle = i * 0.05;
        const QPoint at =
            area.center() + QPoint(int(std::lround(std::cos(angle) * area.width() * 0.35)),
                                   int(std::lround(std::sin(angle * 1.3) * area.height() * 0.3)));
        if (points.isEmpty() || points.last() != at)
            points.append(at);
    }
    return points;
}

bool waitUntilShown(QWidget &window)
{
    QElapsedTimer waited;
    waited.start();
    while (
        !(window.windowHandle() && window.windowHandle()->isExposed() && window.isActiveWindow())) {
        if (waited.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The window manager has placed it: where it is no longer changes.
    QPoint at = window.mapToGlobal(QPoint());
    for (;;) {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (window.mapToGlobal(QPoint()) == std::exchange(at, window.mapToGlobal(QPoint())))
            return true;
    }
}

// Forty strokes of a hundred moves each, looping round the cell, written by
// the pen; at a checking level most of them are wrong.
void fill(const QRect &cell, Clock::time_point origin)
{
    for (int s = 0; s < 40; ++s) {
        PenStroke stroke(path(cell, s * 100, 100), std::chrono::microseconds(2000));
        stroke.write(origin);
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

constexpr double frameUs = 1e6 / 60;

qsizetype overAFrame(const Figures &f)
{
    return std::count_if(f.waitsUs.begin(), f.waitsUs.end(),
                         [](double us) { return us > frameUs; });
}

void printFigures(const char *what, const Figures &f, const Figures &floor)
{
    const double median = percentile(f.waitsUs, 0.5), high = percentile(f.waitsUs, 0.99);
    std::printf("%s\n  %lld moves sent, %lld received as their own (%.1f %% merged); a move's "
                "wait for its paint: median %.0f us (%.2f x floor), 99%% %.0f us (%.2f x floor), "
                "worst %.0f us = %.2f frames of 60 Hz, %lld moves waited over a frame; %.0f "
                "paints/s (%.2f x floor); longest pause between paints %.1f ms (%.2f x floor)\n",
                what, (long long)f.sent, (long long)f.received,
                100.0 * double(f.sent - f.received) / double(std::max<qsizetype>(1, f.sent)),
                median, median / percentile(floor.waitsUs, 0.5), high,
                high / percentile(floor.waitsUs, 0.99), f.waitsUs.isEmpty() ? 0 : f.waitsUs.last(),
                (f.waitsUs.isEmpty() ? 0 : f.waitsUs.last()) / frameUs, (long long)overAFrame(f),
                f.paintsPerSecond, f.paintsPerSecond / floor.paintsPerSecond, f.longestPauseMs,
                f.longestPauseMs / std::max(0.001, floor.longestPauseMs));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "bench_copybook: runs under an X server: QT_QPA_PLATFORM=xcb "
                             "tests/support/run-xvfb.sh bench_copybook\n");
        return 2;
    }
    if (!XPointer().isReady()) {
        std::fprintf(stderr, "bench_copybook: the X server has no XTEST extension\n");
        return 2;
    }
    const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
    if (!fonts.complete) {
        std::fprintf(stderr, "the fonts are missing\n");
        return 1;
    }
    const Clock::time_point origin = Clock::now();
    constexpr int moves = 2000;
    const auto everyUs = std::chrono::microseconds(2000);

    CopybookWindow window(fonts, nullptr, 230);
    window.chooseLevel(CopybookWindow::Level::Trace);
    CopybookPage &page = window.page();

    // The floor first, alone on the screen, over a box the size of the cell.
    Figures floor;
    {
        BareWidget bare;
        bare.resize(400, 300);
        bare.show();
        if (!waitUntilShown(bare)) {
            std::fprintf(stderr, "bench_copybook: the bare window was never shown\n");
            return 1;
        }
        const QRect box(bare.mapToGlobal(QPoint(20, 20)), QSize(360, 260));
        Watch watch(bare, origin);
        PenStroke stroke(path(box, 0, moves), everyUs);
        stroke.write(origin);
        floor = measure(stroke, watch);
    }

    window.show();
    if (!waitUntilShown(window)) {
        std::fprintf(stderr, "bench_copybook: the copybook was never shown\n");
        return 1;
    }
    const QRect cell(page.mapToGlobal(page.geometry().learnerCell.topLeft().toPoint()),
                     page.geometry().learnerCell.size().toSize());
    const auto writing = [&](int first, std::chrono::microseconds interval) {
        Watch watch(page, origin);
        PenStroke stroke(path(cell, first, moves), interval);
        stroke.write(origin);
        return measure(stroke, watch);
    };

    const Figures empty = writing(0, everyUs);
    settle(window);

    // A cell crossed by forty strokes, most of them wrong: red, fading all
    // the while the next one is written.
    fill(cell, origin);
    const qsizetype fading = rejectedIn(page);
    const Figures full = writing(4000, everyUs);
    settle(window);

    // The same forty strokes left as written, watching: no checker, no fade.
    window.chooseLevel(CopybookWindow::Level::Watch);
    QCoreApplication::processEvents();
    fill(cell, origin);
    const Figures still = writing(4000, everyUs);
    window.chooseLevel(CopybookWindow::Level::Trace);
    settle(window);

    // A pen that moves every millisecond, faster than any screen, over forty
    // fading strokes: how much of it reaches the ink.
    fill(cell, origin);
    const Figures fast = writing(4000, std::chrono::microseconds(1000));
    const qsizetype kept = page.learnerStrokes().last().size();

    std::printf("bench_copybook: from a pen's move through the X server (XTEST, from a thread "
                "of its own, one move every 2 ms) to the end of the paint that shows it\n");
    std::printf("floor: a bare widget filling a box round each move it receives, same stream, "
                "same run: %lld moves sent, %lld received; a move's wait for its paint: median "
                "%.0f us, 99%% %.0f us, worst %.0f us, %lld moves waited over a frame; %.0f "
                "paints/s; longest pause between paints %.1f ms\n",
                (long long)floor.sent, (long long)floor.received, percentile(floor.waitsUs, 0.5),
                percentile(floor.waitsUs, 0.99), floor.waitsUs.isEmpty() ? 0 : floor.waitsUs.last(),
                (long long)overAFrame(floor), floor.paintsPerSecond, floor.longestPauseMs);
    printFigures("copybook, empty cell:", empty, floor);
    printFigures(
        qPrintable(
            QStringLiteral("copybook, cell with 40 strokes, %1 red and fading:").arg(fading)),
        full, floor);
    printFigures("copybook, cell with 40 strokes, watching:", still, floor);
    printFigures("copybook, a move every 1 ms over 40 fading strokes:", fast, floor);
    std::printf("  %lld of its %lld moves in the ink\n", (long long)kept - 1, (long long)fast.sent);
    return 0;
}
