// SPDX-License-Identifier: GPL-3.0-or-later
// What one dot of the letter board costs at the rocket speed (no pause), with
// the board's own dispatch: the dot in the backing image, the coalesced
// screen update and the dispatch of pending events. Run it offscreen or under
// an X server (QT_QPA_PLATFORM=xcb) to see what the window system adds.
#include "controls/paintbox.h"
#include "core/tracer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>
#include <QWidget>

#include <cstdio>

namespace {

// One letter of n dots that sweeps the whole board, row after row.
StrokeFont sweepingLetter(int n)
{
    QByteArray points;
    points.reserve(n * 8);
    for (int i = 0; i < n; ++i) {
        points +=
            QByteArray::number(i % 173 - 10) + ' ' + QByteArray::number((i / 173) % 143 - 25) + ' ';
    }
    return StrokeFont::fromBytes("bench\nbench\n`\xC0`\n20\n" + QByteArray::number(n) + "\n" +
                                 points + "\n");
}

// The naive way, for comparison: a screen update asked for after every dot.
class UpdateEveryDot : public TracingWorld
{
public:
    explicit UpdateEveryDot(TPaintBox &box) : box_(box) {}
    void plot(int x, int y) override
    {
        box_.plot(x, y, bgr::white);
        box_.flushDots(true);
    }
    void pauseThenDispatch(quint32 delayMs) override
    {
        if (delayMs > 0)
            QThread::msleep(delayMs);
        QCoreApplication::processEvents();
    }

private:
    TPaintBox &box_;
};

template <typename World> double microsecondsPerDot(TPaintBox &box, int dots)
{
    const StrokeFont letter = sweepingLetter(dots);
    quint32 delai = 0;
    qint32 nbPoints = 0;
    bool arret = false, pret = true;
    TracingLayout layout;
    layout.originX = 10;
    layout.dotYOffset = 25;
    box.reset();
    QApplication::processEvents();
    World world(box);
    QElapsedTimer timer;
    timer.start();
    traceLetter(letter, 192, layout, {delai, nbPoints, arret, pret}, world);
    const qint64 ns = timer.nsecsElapsed();
    QApplication::processEvents();
    return double(ns) / 1000.0 / dots;
}

double bareDispatch(int rounds)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1000.0 / rounds;
}

double pixelSet(TPaintBox &box, int rounds)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        box.plot(i % 173, (i / 173) % 143, 0xFFFFFF);
    return double(timer.nsecsElapsed()) / 1000.0 / rounds;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(200, 170);
    auto *box = new TPaintBox(400907, &window);
    box->setGeometry(10, 10, 173, 143);
    window.show();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }

    QTextStream out(stdout);
    out << "platform: " << QGuiApplication::platformName() << "\n";
    out << QString("bare processEvents():        %1 us\n").arg(bareDispatch(100000), 0, 'f', 2);
    out << QString("one pixel in the image:      %1 us\n").arg(pixelSet(*box, 1000000), 0, 'f', 3);
    out << "per dot at Delai 0, board's dispatch (coalesced updates):\n";
    for (int dots : {1000, 10000, 100000})
        out << QString("  %1 dots: %2 us/dot\n")
                   .arg(dots, 6)
                   .arg(microsecondsPerDot<PaintBoxTracing>(*box, dots), 0, 'f', 2);
    out << "per dot at Delai 0, an update asked for after every dot (for comparison):\n";
    for (int dots : {1000, 10000, 100000})
        out << QString("  %1 dots: %2 us/dot\n")
                   .arg(dots, 6)
                   .arg(microsecondsPerDot<UpdateEveryDot>(*box, dots), 0, 'f', 2);
    out.flush();
    return 0;
}
