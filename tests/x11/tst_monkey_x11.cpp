// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under an X server and a window manager, played with at
// random as a child would: clicks and right clicks in its windows, keys,
// speed changes, the word sheet and the copybook opened and closed in the
// middle of a tracing, the window minimised and brought back, the program
// closed and started again.
// The monkey knows which of its events may end the program (the close image,
// Ctrl+Q, Return or space on the close image that has the focus) or minimise
// it (the minimise image, Ctrl+M, the window manager's own): after those it
// starts the program again, or brings it back by a second start, and goes
// on; any other end is a fault. Its clicks land only in the program's
// visible windows, checked against the window under the pointer. After each
// batch of events the program is alive, its window answers (a letter chosen
// changes the board) and its memory has not grown past a bound. A failure
// tells the seed, the event, the last events, how the program ended and
// where a screenshot is.
// VELISK_MONKEY_SEED and VELISK_MONKEY_EVENTS choose the run (make monkey).
#include "support/x11session.h"

#include <QPainter>
#include <QRandomGenerator>

using namespace x11;

namespace {

const QSize mainWindowSize(632, 446);
const QRect closeImage(596, 10, 19, 19);    // BoutonFermer, in the main window
const QRect minimiseImage(573, 10, 19, 19); // BoutonReduire
const QRect boardArea(229, 168, 173, 143);  // PaintBox1
const QPoint discA(27, 377);
const QPoint discO(569, 377);
const QPoint rocket(421, 106);
const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
constexpr int eventsPerBatch = 100;
constexpr int eventsRemembered = 20;
// Over its first answer, what the program may grow to at most.
constexpr double memoryGrowthMiB = 60;
// How long a close takes to end the program, and a minimise to unmap its window.
constexpr int closeMs = 10000;
constexpr int mayEndMs = 4000;
constexpr int minimiseMs = 3000;
constexpr int focusMs = 2000;

// Keys a learner may press. Ctrl+M minimises the main window; Return and
// space press the control that has the focus, which Tab may have moved to
// the close or minimise image.
const QStringList keys = {"1",      "2",      "3",  "Escape", "F2",     "F3",
                          "F4",     "F5",     "F6", "F7",     "F8",     "Tab",
                          "space",  "Return", "a",  "f",      "j",      "BackSpace",
                          "Delete", "Right",  "r",  "Left",   "ctrl+m", "shift+Tab"};
// Titles of the windows that are played with; any other titled window of the
// program (the PDF file chooser, the print dialog) is closed unplayed: what
// random keys could save there is not the program's fault.
const QStringList playedTitles = {"_Velisk", "Tramon 1.0 - Velisk", "Cahier - Velisk"};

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

// A window of the program on the screen: its client area, and the window
// the window manager framed it in, which is what the pointer finds.
struct Shown
{
    Window window;
    QString frame;
    QString title;
};

QString shellValue(const QString &output, const QString &name)
{
    for (const QString &line : output.split('\n')) {
        if (line.startsWith(name + QLatin1Char('=')))
            return line.mid(name.size() + 1);
    }
    return {};
}

// The child of the root that holds window: its frame, or itself.
QString frameOf(const QString &id)
{
    QString current = id;
    for (int depth = 0; depth < 8; ++depth) {
        const QString tree = run("xwininfo", {"-tree", "-id", current});
        QString root, parent;
        for (const QString &line : tree.split('\n')) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith("Root window id:"))
                root = trimmed.section(' ', 3, 3);
            else if (trimmed.startsWith("Parent window id:"))
                parent = trimmed.section(' ', 3, 3);
        }
        if (parent.isEmpty() || parent == root)
            return QString::number(current.toULongLong(nullptr, 0));
        current = parent;
    }
    return QString::number(current.toULongLong(nullptr, 0));
}

// Asks the window manager to activate a window, and waits a little for it:
// a window under a modal one is never activated.
bool activate(const QString &id)
{
    run("xdotool", {"windowactivate", id});
    return waitUntil([&] { return run("xdotool", {"getactivewindow"}) == id; }, 1000);
}

// A shot of the main window without its board, which a tracing changes.
QImage controlsOf(QImage shot)
{
    QPainter(&shot).fillRect(boardArea.adjusted(-8, -8, 8, 8), Qt::black);
    return shot;
}

// Whether the image's top edge bears the focus frame: black, with or
// without its white dots, where the image itself has neither.
bool showsFocus(const QImage &shot, const QRect &image)
{
    int framed = 0;
    for (int x = image.left(); x <= image.right(); ++x) {
        const QRgb pixel = shot.pixel(x, image.top());
        framed += pixel == black || pixel == white;
    }
    return framed > image.width() * 2 / 3;
}

} // namespace

class TestMonkeyX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomEventsLeaveTheProgramAnswering_data();
    void randomEventsLeaveTheProgramAnswering();
    void cleanupTestCase();

private:
    // What the program may do after an event, besides going on.
    enum class Outcome
    {
        GoesOn,
        MayEnd,
        MayMinimise,
        Ends
    };

    bool startProgram();
    // The program's windows on the screen now; the main one first if shown.
    void look();
    std::optional<Shown> mainShown() const;
    bool hasEnded();
    QString exitStatus() const;
    void remember(const QString &event);
    QByteArray report(const QString &why);

    Outcome clickSomewhere(int button);
    Outcome clickInMain(QPoint at, int button, const QString &what);
    Outcome pressKey(const QString &key);
    Outcome closeTheProgram();
    void closeWindowsNotPlayed();
    bool restoreBySecondStart();
    std::optional<Window> mainWindowInFront();
    bool answers();

    quint32 seed_ = 0;
    int events_ = 0;
    int event_ = 0;
    QRandomGenerator random_;
    std::unique_ptr<Installation> installation_;
    std::unique_ptr<QProcess> velisk_;
    QTemporaryDir home_;
    QSize screenshotSize_;
    QList<Shown> shown_;
    QString shownIds_;
    QStringList lastEvents_;
    int starts_ = 0;
    int restores_ = 0;
    int leftOut_ = 0;
    int closes_ = 0;
    double firstMiB_ = 0;
    double peakMiB_ = 0;
    // Set once a part of the run has failed: the parts after it are not run.
    bool failed_ = false;
};

void TestMonkeyX11::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
    QVERIFY2(x11::windowManagerRuns(), "needs a window manager");
    // What the program writes (progress, a PDF chosen by chance) goes here.
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    seed_ = quint32(environmentNumber("VELISK_MONKEY_SEED", 20261218));
    events_ = environmentNumber("VELISK_MONKEY_EVENTS", 160);
    random_.seed(seed_);
    qInfo("seed %u, %d events", seed_, events_);
}

void TestMonkeyX11::cleanupTestCase()
{
    if (velisk_)
        stop(*velisk_);
}

// The run in parts, each within the time a test function is given.
void TestMonkeyX11::randomEventsLeaveTheProgramAnswering_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    constexpr int eventsPerPart = 500;
    for (int first = 1; first <= events_; first += eventsPerPart) {
        const int last = std::min(events_, first + eventsPerPart - 1);
        QTest::addRow("events %d to %d", first, last) << first << last;
    }
}

bool TestMonkeyX11::startProgram()
{
    velisk_ = installation_->start();
    ++starts_;
    shownIds_.clear();
    return waitForWindow(*velisk_, mainWindowSize).has_value();
}

void TestMonkeyX11::look()
{
    const QString ids =
        run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(velisk_->processId())});
    if (ids == shownIds_)
        return;
    shownIds_ = ids;
    shown_.clear();
    for (const Window &window : windowsOf(ids)) {
        Shown one{window, frameOf(window.id), window.name()};
        if (window.size == mainWindowSize)
            shown_.prepend(one);
        else
            shown_.append(one);
    }
}

std::optional<Shown> TestMonkeyX11::mainShown() const
{
    if (!shown_.isEmpty() && shown_.first().window.size == mainWindowSize)
        return shown_.first();
    return std::nullopt;
}

bool TestMonkeyX11::hasEnded()
{
    velisk_->waitForFinished(0);
    return velisk_->state() == QProcess::NotRunning;
}

QString TestMonkeyX11::exitStatus() const
{
    if (velisk_->state() != QProcess::NotRunning)
        return QStringLiteral("still running");
    if (velisk_->exitStatus() == QProcess::CrashExit)
        return QStringLiteral("killed by signal %1").arg(velisk_->exitCode());
    return QStringLiteral("ended with exit code %1").arg(velisk_->exitCode());
}

void TestMonkeyX11::remember(const QString &event)
{
    lastEvents_.append(QStringLiteral("#%1 %2").arg(event_).arg(event));
    while (lastEvents_.size() > eventsRemembered)
        lastEvents_.removeFirst();
}

QByteArray TestMonkeyX11::report(const QString &why)
{
    hasEnded();
    const QString shot = QDir::temp().filePath(
        QStringLiteral("tst_monkey_x11-seed%1-event%2.png").arg(seed_).arg(event_));
    const bool saved = screenshot().save(shot);
    QStringList windows;
    if (velisk_->state() != QProcess::NotRunning) {
        const QString active = run("xdotool", {"getactivewindow"});
        for (const Window &window : visibleWindows(velisk_->processId()))
            windows << QStringLiteral("« %1 » %2x%3 at (%4, %5)%6")
                           .arg(window.name())
                           .arg(window.size.width())
                           .arg(window.size.height())
                           .arg(window.origin.x())
                           .arg(window.origin.y())
                           .arg(window.id == active ? QStringLiteral(", active") : QString());
    }
    return QStringLiteral("seed %1, event %2 of %3: %4\n  the program: %5 (start %6), its "
                          "windows on the screen: %10\n  screenshot: %7\n  the last %8 "
                          "events:\n    %9")
        .arg(seed_)
        .arg(event_)
        .arg(events_)
        .arg(why, exitStatus())
        .arg(starts_)
        .arg(saved ? shot : QStringLiteral("none (the screen could not be read)"))
        .arg(lastEvents_.size())
        .arg(lastEvents_.join(QStringLiteral("\n    ")),
             windows.isEmpty() ? QStringLiteral("none") : windows.join(QStringLiteral("; ")))
        .toLocal8Bit();
}

TestMonkeyX11::Outcome TestMonkeyX11::clickInMain(QPoint at, int button, const QString &what)
{
    const std::optional<Shown> main = mainShown();
    if (!main) {
        remember(what + QStringLiteral(": no main window shown, nothing clicked"));
        return Outcome::GoesOn;
    }
    const QPoint screen = main->window.origin + at;
    const QString under =
        run("xdotool", {"mousemove", QString::number(screen.x()), QString::number(screen.y()),
                        "getmouselocation", "--shell"});
    if (shellValue(under, QStringLiteral("WINDOW")) != main->frame) {
        remember(what + QStringLiteral(": the main window is covered there, nothing clicked"));
        return Outcome::GoesOn;
    }
    run("xdotool", {"click", QString::number(button)});
    remember(QStringLiteral("%1, button %2 at (%3, %4) of the main window")
                 .arg(what)
                 .arg(button)
                 .arg(at.x())
                 .arg(at.y()));
    if (closeImage.contains(at))
        return Outcome::MayEnd;
    if (minimiseImage.contains(at))
        return Outcome::MayMinimise;
    return Outcome::GoesOn;
}

TestMonkeyX11::Outcome TestMonkeyX11::clickSomewhere(int button)
{
    const QRect screen(QPoint(0, 0), screenshotSize_);
    for (int attempt = 0; attempt < 5 && !shown_.isEmpty(); ++attempt) {
        const Shown &target = shown_.at(random_.bounded(int(shown_.size())));
        const QRect area = QRect(target.window.origin, target.window.size) & screen;
        if (area.isEmpty())
            continue;
        const QPoint at(area.left() + random_.bounded(area.width()),
                        area.top() + random_.bounded(area.height()));
        const QString under =
            run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                            "getmouselocation", "--shell"});
        const QString frame = shellValue(under, QStringLiteral("WINDOW"));
        // The window on top there must be one of the program's, and the
        // point in its client area, not on the frame the manager drew.
        const auto hit = std::find_if(shown_.cbegin(), shown_.cend(), [&](const Shown &one) {
            return one.frame == frame && QRect(one.window.origin, one.window.size).contains(at);
        });
        if (hit == shown_.cend())
            continue;
        run("xdotool", {"click", QString::number(button)});
        const QPoint inside = at - hit->window.origin;
        const bool isMain = hit->window.size == mainWindowSize;
        remember(QStringLiteral("button %1 at (%2, %3) of %4")
                     .arg(button)
                     .arg(inside.x())
                     .arg(inside.y())
                     .arg(isMain ? QStringLiteral("the main window")
                                 : QStringLiteral("« %1 » %2x%3")
                                       .arg(hit->title)
                                       .arg(hit->window.size.width())
                                       .arg(hit->window.size.height())));
        if (isMain && closeImage.contains(inside))
            return Outcome::MayEnd;
        if (isMain && minimiseImage.contains(inside))
            return Outcome::MayMinimise;
        return Outcome::GoesOn;
    }
    remember(QStringLiteral("button %1: no point of a window of the program found, nothing "
                            "clicked")
                 .arg(button));
    return Outcome::GoesOn;
}

TestMonkeyX11::Outcome TestMonkeyX11::pressKey(const QString &key)
{
    const QString active = run("xdotool", {"getactivewindow"});
    const std::optional<Shown> main = mainShown();
    const bool toMain = main && active == main->window.id;
    Outcome outcome = Outcome::GoesOn;
    QString focus;
    if (toMain && (key == QLatin1String("Return") || key == QLatin1String("space"))) {
        const QImage shot = main->window.shot();
        if (showsFocus(shot, closeImage)) {
            outcome = Outcome::MayEnd;
            focus = QStringLiteral(", the focus on the close image");
        } else if (showsFocus(shot, minimiseImage)) {
            outcome = Outcome::MayMinimise;
            focus = QStringLiteral(", the focus on the minimise image");
        }
    } else if (toMain && key == QLatin1String("ctrl+m")) {
        outcome = Outcome::MayMinimise;
    }
    // A key that moves the focus is waited on until its frame has moved on
    // the screen, so that the next Return sees where it stands.
    const bool movesFocus =
        toMain && (key == QLatin1String("Tab") || key == QLatin1String("shift+Tab"));
    const QImage before = movesFocus ? controlsOf(main->window.shot()) : QImage();
    run("xdotool", {"key", "--clearmodifiers", key});
    if (movesFocus &&
        !waitUntil([&] { return controlsOf(main->window.shot()) != before; }, focusMs))
        focus = QStringLiteral(", the focus not seen to move");
    QString to = QStringLiteral("no window of the program");
    for (const Shown &one : std::as_const(shown_)) {
        if (one.window.id == active)
            to = toMain ? QStringLiteral("the main window")
                        : QStringLiteral("« %1 »").arg(one.title);
    }
    remember(QStringLiteral("key %1 to %2%3").arg(key, to, focus));
    return outcome;
}

TestMonkeyX11::Outcome TestMonkeyX11::closeTheProgram()
{
    const std::optional<Window> main = mainWindowInFront();
    if (!main)
        return Outcome::GoesOn; // told by the next look
    look();
    if (random_.bounded(2) == 0) {
        activate(main->id);
        remember(QStringLiteral("Ctrl+Q to the main window alone in front"));
        run("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
        return Outcome::Ends;
    }
    return clickInMain(closeImage.center(), 1,
                       QStringLiteral("the close image, the main window alone in front")) ==
                   Outcome::MayEnd
               ? Outcome::Ends
               : Outcome::GoesOn;
}

void TestMonkeyX11::closeWindowsNotPlayed()
{
    for (const Shown &one : std::as_const(shown_)) {
        if (one.title.isEmpty() || playedTitles.contains(one.title))
            continue;
        activate(one.window.id);
        run("xdotool", {"key", "--clearmodifiers", "Escape"});
        ++leftOut_;
        remember(QStringLiteral("« %1 » closed unplayed").arg(one.title));
    }
}

bool TestMonkeyX11::restoreBySecondStart()
{
    const auto second = installation_->start();
    const bool handedOver = second->waitForFinished(15000) &&
                            second->exitStatus() == QProcess::NormalExit && second->exitCode() == 0;
    stop(*second);
    ++restores_;
    remember(
        QStringLiteral("a second start, to bring the main window back: %1")
            .arg(handedOver ? QStringLiteral("handed over") : QStringLiteral("did not hand over")));
    return handedOver && waitForWindow(*velisk_, mainWindowSize).has_value();
}

std::optional<Window> TestMonkeyX11::mainWindowInFront()
{
    // F8 stops the word sheet's writing and Escape then closes it; Escape
    // closes the copybook, a message and a menu.
    for (int i = 0; i < 4; ++i) {
        look();
        const std::optional<Shown> main = mainShown();
        if (main && shown_.size() == 1)
            return main->window;
        for (const Shown &one : std::as_const(shown_)) {
            if (one.window.size != mainWindowSize && !one.title.isEmpty()) {
                const bool active = activate(one.window.id);
                run("xdotool", {"key", "--clearmodifiers", "F8", "Escape"});
                remember(QStringLiteral("F8 and Escape to « %1 »%2")
                             .arg(one.title, active ? QString()
                                                    : QStringLiteral(", which was not activated")));
            }
        }
        run("xdotool", {"key", "--clearmodifiers", "Escape"});
        if (!main && !restoreBySecondStart())
            return std::nullopt;
        waitUntil([&] { return visibleWindows(velisk_->processId()).size() == 1; }, 3000);
    }
    look();
    if (const std::optional<Shown> main = mainShown())
        return main->window;
    return std::nullopt;
}

bool TestMonkeyX11::answers()
{
    const std::optional<Window> main = mainWindowInFront();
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
    // the board, each of the other two must change it. The pointer leaves
    // first: a move to where it already is would never be seen done.
    run("xdotool", {"mousemove", "0", "0"});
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
    QFETCH(int, first);
    QFETCH(int, last);
    if (failed_)
        QSKIP("an earlier part of the run failed");
    // Unset again by a part that runs to its end.
    failed_ = true;
    if (first == 1) {
        screenshotSize_ = screenshot().size();
        QVERIFY(!screenshotSize_.isEmpty());
        installation_ = std::make_unique<Installation>(Installation::Fonts::Built);
        QVERIFY(installation_->isComplete());
        if (!startProgram())
            QFAIL(report(QStringLiteral("the program showed no window at its start")).constData());
        if (!answers())
            QFAIL(report(QStringLiteral("the window did not answer at the start")).constData());
        firstMiB_ = peakMiB_ = residentMiB(velisk_->processId());
    }
    const double firstMiB = firstMiB_;
    double &peakMiB = peakMiB_;
    int &closes = closes_;

    for (event_ = first; event_ <= last; ++event_) {
        look();
        closeWindowsNotPlayed();
        const int kind = random_.bounded(1000);
        Outcome outcome = Outcome::GoesOn;
        if (kind < 480) {
            outcome = clickSomewhere(1);
        } else if (kind < 570) {
            outcome = clickSomewhere(3);
        } else if (kind < 860) {
            outcome = pressKey(keys.at(random_.bounded(int(keys.size()))));
        } else if (kind < 920) {
            // A speed panel, in the middle of whatever is being traced.
            outcome = clickInMain({158 + random_.bounded(3) * 106 + 51, 106}, 1,
                                  QStringLiteral("a speed panel"));
        } else if (kind < 940) {
            if (const std::optional<Shown> main = mainShown()) {
                run("xdotool", {"windowminimize", main->window.id});
                remember(QStringLiteral("the window manager minimises the main window"));
                outcome = Outcome::MayMinimise;
            } else {
                remember(QStringLiteral("no main window shown to minimise"));
            }
        } else if (kind < 980) {
            remember(QStringLiteral("everything but the main window closed"));
            if (!mainWindowInFront())
                QFAIL(report(QStringLiteral("the main window could not be brought back"))
                          .constData());
        } else if (kind < 985) {
            outcome = closeTheProgram();
        } else {
            if (!restoreBySecondStart())
                QFAIL(report(QStringLiteral("a second start did not hand over to the running "
                                            "program"))
                          .constData());
        }

        if (outcome == Outcome::Ends || outcome == Outcome::MayEnd) {
            const int wait = outcome == Outcome::Ends ? closeMs : mayEndMs;
            if (velisk_->waitForFinished(wait) || hasEnded()) {
                if (velisk_->exitStatus() != QProcess::NormalExit || velisk_->exitCode() != 0)
                    QFAIL(report(QStringLiteral("the program was closed and did not end well"))
                              .constData());
                ++closes;
                if (!startProgram())
                    QFAIL(report(QStringLiteral("the program did not start again after its "
                                                "close"))
                              .constData());
                remember(QStringLiteral("the program ended as closed, started again"));
                continue;
            }
            if (outcome == Outcome::Ends)
                QFAIL(report(QStringLiteral("the program was closed and did not end")).constData());
        } else if (outcome == Outcome::MayMinimise) {
            if (waitUntil([&] { return !findWindow(velisk_->processId(), mainWindowSize); },
                          minimiseMs)) {
                remember(QStringLiteral("the main window is minimised"));
                if (!restoreBySecondStart())
                    QFAIL(report(QStringLiteral("a second start did not bring the minimised "
                                                "main window back"))
                              .constData());
            }
        }
        if (hasEnded())
            QFAIL(report(QStringLiteral("the program ended with no close asked")).constData());
        // A modal window that closes may leave the main one off the list for
        // a moment: gone is what stays gone.
        const auto mainBack = [&] {
            shownIds_.clear();
            look();
            return mainShown().has_value();
        };
        look();
        if (outcome != Outcome::MayMinimise && !mainShown() && !waitUntil(mainBack, minimiseMs))
            QFAIL(report(QStringLiteral("the main window left the screen with no minimise "
                                        "asked"))
                      .constData());

        if (event_ % eventsPerBatch != 0 && event_ != events_)
            continue;
        if (!answers())
            QFAIL(report(QStringLiteral("the window did not answer")).constData());
        peakMiB = std::max(peakMiB, residentMiB(velisk_->processId()));
        if (peakMiB >= firstMiB + memoryGrowthMiB)
            QFAIL(report(QStringLiteral("%1 MiB, %2 MiB at the start").arg(peakMiB).arg(firstMiB))
                      .constData());
    }
    failed_ = false;
    if (last < events_)
        return;
    qInfo("%d events: %d closes and starts again, %d second starts, %d dialogs closed unplayed",
          events_, closes, restores_, leftOut_);
    qInfo("memory: %.1f MiB at the start, at most %.1f MiB", firstMiB, peakMiB);
    stop(*velisk_);
}

int main(int argc, char *argv[])
{
    // A long run takes longer than the five minutes a test function is
    // given by default: two seconds an event are allowed.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT",
                QByteArray::number(
                    std::max(300, 2 * environmentNumber("VELISK_MONKEY_EVENTS", 160)) * 1000));
    QCoreApplication application(argc, argv);
    TestMonkeyX11 test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_monkey_x11.moc"
