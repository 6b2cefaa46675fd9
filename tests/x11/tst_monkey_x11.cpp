// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under an X server and a window manager, played with at
// random as a child would: clicks and right clicks anywhere on the main
// window, keys, speed changes, the word sheet and the copybook opened and
// closed in the middle of a tracing, the window minimised and brought back.
// After each batch of events the program is alive, its window answers (a
// letter chosen changes the board) and its memory has not grown past a bound.
// VELISK_MONKEY_SEED and VELISK_MONKEY_EVENTS choose the run (make monkey).
#include "support/x11session.h"

#include <QRandomGenerator>

using namespace x11;

namespace {

const QSize mainWindowSize(632, 446);
// Not to be clicked: the close cross ends the program, which is no fault.
const QRect closeCross(596, 10, 19, 19);
const QRect boardArea(229, 168, 173, 143); // PaintBox1, in the window
const QPoint discA(27, 377);
const QPoint discO(569, 377);
const QPoint rocket(421, 106);
const QRgb white = qRgb(255, 255, 255);
constexpr int eventsPerBatch = 40;
// Over its first answer, what the program may grow to at most.
constexpr double memoryGrowthMiB = 60;

// Keys a learner may press; none of them ends the program.
const QStringList keys = {"1",      "2",      "3",  "Escape", "F2",     "F3",
                          "F4",     "F5",     "F6", "F7",     "F8",     "Tab",
                          "space",  "Return", "a",  "f",      "j",      "BackSpace",
                          "Delete", "Right",  "r",  "Left",   "ctrl+m", "shift+Tab"};

double residentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

class TestMonkeyX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomEventsLeaveTheProgramAnswering();

private:
    // Brings the main window back in front, whatever the events left open.
    std::optional<Window> mainWindowInFront(const QProcess &velisk);
    bool answers(const QProcess &velisk);

};

void TestMonkeyX11::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
    QVERIFY2(x11::windowManagerRuns(), "needs a window manager");
}

std::optional<Window> TestMonkeyX11::mainWindowInFront(const QProcess &velisk)
{
    // F8 stops the word sheet's writing and Escape then closes it; Escape
    // closes the copybook.
    for (int i = 0; i < 4; ++i) {
        std::optional<Window> main = findWindow(velisk.processId(), mainWindowSize);
        const QList<Window> windows = visibleWindows(velisk.processId());
        if (main && windows.size() == 1)
            return main;
        for (const Window &window : windows) {
            if (window.size != mainWindowSize) {
                run("xdotool", {"windowactivate", "--sync", window.id});
                run("xdotool", {"key", "--clearmodifiers", "F8", "Escape"});
            }
        }
        if (!main) {
            // Minimised: brought back as the window manager would.
            const QString ids =
                run("xdotool", {"search", "--pid", QString::number(velisk.processId())});
            for (const QString &id : ids.split('\n', Qt::SkipEmptyParts))
                run("xdotool", {"windowactivate", id});
        }
        waitUntil([&] { return visibleWindows(velisk.processId()).size() == 1; }, 3000);
    }
    return findWindow(velisk.processId(), mainWindowSize);
}

bool TestMonkeyX11::answers(const QProcess &velisk)
{
    const std::optional<Window> main = mainWindowInFront(velisk);
    if (!main)
        return false;
    const auto board = [&] { return main->shot().copy(boardArea); };
    // The board once its letter is written whole.
    const auto settled = [&] {
        QImage last = board();
        waitUntil(
            [&] {
                QTest::qWait(150);
                const QImage now = board();
                return std::exchange(last, now) == now;
            },
            10000);
        return last;
    };
    // А, О, then А again at the rocket's speed: the first may already be on
    // the board, each of the other two must change it.
    click(*main, rocket);
    click(*main, discA);
    QImage shown = settled();
    for (QPoint disc : {discO, discA}) {
        click(*main, disc);
        if (!waitUntil([&] { return board() != shown; }, 10000))
            return false;
        shown = settled();
    }
    return pixelsOf(main->shot(), boardArea, white) > 0;
}

void TestMonkeyX11::randomEventsLeaveTheProgramAnswering()
{
    const auto seed = quint32(environmentNumber("VELISK_MONKEY_SEED", 20261218));
    const int events = environmentNumber("VELISK_MONKEY_EVENTS", 160);
    QRandomGenerator random(seed);
    qInfo("seed %u, %d events", seed, events);

    Installation installation(Installation::Fonts::Built);
    QVERIFY(installation.isComplete());
    const auto velisk = installation.start();
    QVERIFY(waitForWindow(*velisk, mainWindowSize));
    QVERIFY2(answers(*velisk), "the window did not answer at the start");
    const double firstMiB = residentMiB(velisk->processId());
    double peakMiB = firstMiB;

    for (int done = 0; done < events;) {
        std::optional<Window> main = mainWindowInFront(*velisk);
        QVERIFY2(main, qPrintable(QStringLiteral("no main window after %1 events").arg(done)));
        const int batch = std::min(eventsPerBatch, events - done);
        for (int i = 0; i < batch; ++i) {
            const int kind = random.bounded(100);
            if (kind < 55) {
                QPoint at(random.bounded(mainWindowSize.width()),
                          random.bounded(mainWindowSize.height()));
                if (closeCross.adjusted(-4, -4, 4, 4).contains(at))
                    at = discA;
                click(*main, at, kind < 45 ? 1 : 3);
            } else if (kind < 85) {
                run("xdotool", {"key", "--clearmodifiers", keys.at(random.bounded(keys.size()))});
            } else if (kind < 92) {
                // A speed panel, in the middle of whatever is being traced.
                click(*main, {158 + random.bounded(3) * 106 + 51, 106});
            } else if (kind < 97) {
                run("xdotool", {"windowminimize", main->id});
            } else {
                main = mainWindowInFront(*velisk);
                QVERIFY(main);
            }
        }
        done += batch;
        QCOMPARE(velisk->state(), QProcess::Running);
        if (!answers(*velisk))
            screenshot().save(QDir::temp().filePath("tst_monkey_x11.png"));
        QVERIFY2(answers(*velisk),
                 qPrintable(QStringLiteral("the window did not answer after %1 events").arg(done)));
        peakMiB = std::max(peakMiB, residentMiB(velisk->processId()));
        QVERIFY2(peakMiB < firstMiB + memoryGrowthMiB,
                 qPrintable(QStringLiteral("%1 MiB after %2 events, %3 MiB at the start")
                                .arg(peakMiB)
                                .arg(done)
                                .arg(firstMiB)));
    }
    qInfo("memory: %.1f MiB at the start, at most %.1f MiB", firstMiB, peakMiB);
    stop(*velisk);
}

QTEST_GUILESS_MAIN(TestMonkeyX11)
#include "tst_monkey_x11.moc"
