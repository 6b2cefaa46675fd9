// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under an X server with a window manager: the missing-font
// start and the one-instance rule, as a learner would meet them.
#include "support/x11session.h"

#include <QLocalSocket>

#include <signal.h>

using namespace x11;

namespace {

const QSize mainWindowSize(632, 446);

} // namespace

class TestStartupX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingFontShowsTheMessageAndEndsWithOne_data();
    void missingFontShowsTheMessageAndEndsWithOne();
    void runsFromAnotherWorkingDirectory();
    void secondStartHandsOverAndShowsNothing();
    void secondStartRestoresAMinimisedInstance();
    void killedInstanceDoesNotBlockTheNextStart();
    void simultaneousStartsRunOnce();
    void foreignTalkOnTheSocketIsIgnored();
};

void TestStartupX11::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
    QVERIFY2(x11::windowManagerRuns(), "needs a window manager");
}

void TestStartupX11::missingFontShowsTheMessageAndEndsWithOne_data()
{
    // A font that cannot be read whole counts as missing: the program never
    // reads more than a bound of any file.
    QTest::addColumn<QString>("font");
    QTest::newRow("a font missing") << "";
    QTest::newRow("an endless font") << "endless";
    QTest::newRow("a 20 MiB font") << "oversized";
}

void TestStartupX11::missingFontShowsTheMessageAndEndsWithOne()
{
    QFETCH(QString, font);
    const Installation installation(Installation::Fonts::Fixture,
                                    font.isEmpty() ? QStringList{"AnimAvec.pol"} : QStringList{});
    QVERIFY(installation.isComplete());
    const QString path = installation.filePath(QStringLiteral("AnimAvec.pol"));
    if (font == QLatin1String("endless")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), path));
    } else if (font == QLatin1String("oversized")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray lines = QByteArray("0 0 \r\n").repeated(64 * 1024);
        for (int i = 0; i < 20 * 1024 * 1024 / lines.size() + 1; ++i)
            QVERIFY(file.write(lines) == lines.size());
    }
    auto velisk = installation.start();

    // Reading a font up to its bound takes a while under the sanitizers.
    QList<Window> windows;
    // A window is looked up in several requests: one that is just mapping
    // may not have its name yet when its size is read.
    QVERIFY(waitUntil(
        [&] {
            windows = visibleWindows(velisk->processId());
            return windows.size() == 1 && windows.first().name() == QStringLiteral("_Velisk");
        },
        40000));
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first().name(), QStringLiteral("_Velisk"));
    QVERIFY(windows.first().size != mainWindowSize);

    // A box just mapped may not take keys yet: Return again until it has gone.
    // Typed to the focus, not to the box by its id: once the box has gone,
    // xdotool would fail on the id between pressing the key and releasing
    // it, and the key held down would repeat into the next start's box.
    QVERIFY(waitUntil([&] {
        run("xdotool", {"windowactivate", "--sync", windows.first().id});
        run("xdotool", {"key", "Return"});
        return velisk->waitForFinished(500);
    }));
    QCOMPARE(velisk->exitStatus(), QProcess::NormalExit);
    QCOMPARE(velisk->exitCode(), 1);
}

void TestStartupX11::runsFromAnotherWorkingDirectory()
{
    const Installation installation(Installation::Fonts::Fixture);
    QVERIFY(installation.isComplete());
    auto velisk = installation.start();
    const auto window = waitForWindow(*velisk, mainWindowSize);
    QVERIFY(window);
    QCOMPARE(window->name(), QStringLiteral("_Velisk"));
    QCOMPARE(velisk->state(), QProcess::Running);
    stop(*velisk);
}

void TestStartupX11::secondStartHandsOverAndShowsNothing()
{
    const Installation installation(Installation::Fonts::Fixture);
    QVERIFY(installation.isComplete());
    auto first = installation.start();
    QVERIFY(waitForWindow(*first, mainWindowSize));

    auto second = installation.start();
    bool showedAWindow = false;
    QElapsedTimer waited;
    waited.start();
    while (!second->waitForFinished(50) && waited.elapsed() < 15000)
        showedAWindow = showedAWindow || !visibleWindows(second->processId()).isEmpty();
    QVERIFY(!showedAWindow);
    QCOMPARE(second->state(), QProcess::NotRunning);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(visibleWindows(first->processId()).size(), 1);
    stop(*first);
}

void TestStartupX11::secondStartRestoresAMinimisedInstance()
{
    const Installation installation(Installation::Fonts::Fixture);
    QVERIFY(installation.isComplete());
    auto first = installation.start();
    const auto window = waitForWindow(*first, mainWindowSize);
    QVERIFY(window);

    run("xdotool", {"windowminimize", "--sync", window->id});
    QVERIFY(waitUntil([&] { return !window->isViewable(); }));

    auto second = installation.start();
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(waitUntil([&] { return window->isViewable(); }));
    stop(*first);
}

void TestStartupX11::killedInstanceDoesNotBlockTheNextStart()
{
    const Installation installation(Installation::Fonts::Fixture);
    QVERIFY(installation.isComplete());
    auto first = installation.start();
    QVERIFY(waitForWindow(*first, mainWindowSize));
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(5000));
    QVERIFY(QFile::exists(installation.socketPath()));

    auto next = installation.start();
    QVERIFY(waitForWindow(*next, mainWindowSize));
    QCOMPARE(next->state(), QProcess::Running);
    stop(*next);
}

void TestStartupX11::simultaneousStartsRunOnce()
{
    const Installation installation(Installation::Fonts::Fixture);
    QVERIFY(installation.isComplete());
    auto one = installation.start();
    auto other = installation.start();

    QVERIFY(waitUntil([&] {
        return one->state() == QProcess::NotRunning || other->state() == QProcess::NotRunning;
    }));
    QProcess &ended = one->state() == QProcess::NotRunning ? *one : *other;
    QProcess &running = one->state() == QProcess::NotRunning ? *other : *one;
    QCOMPARE(ended.exitCode(), 0);
    QVERIFY(waitForWindow(running, mainWindowSize));
    QCOMPARE(running.state(), QProcess::Running);
    stop(running);
}

void TestStartupX11::foreignTalkOnTheSocketIsIgnored()
{
    const Installation installation(Installation::Fonts::Fixture);
    QVERIFY(installation.isComplete());
    auto velisk = installation.start();
    const auto window = waitForWindow(*velisk, mainWindowSize);
    QVERIFY(window);
    run("xdotool", {"windowminimize", "--sync", window->id});
    QVERIFY(waitUntil([&] { return !window->isViewable(); }));

    // A flood, and a request that is not the one the instance knows.
    for (const QByteArray &talk : {QByteArray(1 << 20, 'x'), QByteArray("show me everything\n")}) {
        QLocalSocket socket;
        socket.connectToServer(installation.socketPath());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(talk);
        socket.waitForBytesWritten(2000);
        // The instance's answer to anything it does not take: it hangs up.
        QVERIFY(socket.state() == QLocalSocket::UnconnectedState ||
                socket.waitForDisconnected(3000));
    }
    QCOMPARE(velisk->state(), QProcess::Running);
    QVERIFY(!window->isViewable());

    // The instance still answers the real request.
    auto second = installation.start();
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(waitUntil([&] { return window->isViewable(); }));
    stop(*velisk);
}

QTEST_GUILESS_MAIN(TestStartupX11)
#include "tst_startup_x11.moc"
