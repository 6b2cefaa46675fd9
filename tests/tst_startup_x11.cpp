// The real program under an X server with a window manager: the missing-font
// start and the one-instance rule, as a learner would meet them.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <signal.h>
#include <unistd.h>

namespace {

const QStringList fontNames = {"AnimSans.pol", "AnimSans1.pol", "AnimSans2.pol", "AnimAvec.pol",
                               "AnimPonctu.pol"};

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The mapped top-level windows of a process.
QStringList visibleWindows(qint64 pid)
{
    const QString out = run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    return out.isEmpty() ? QStringList() : out.split('\n');
}

QSize sizeOf(const QString &window)
{
    const QString out = run("xdotool", {"getwindowgeometry", "--shell", window});
    int width = 0, height = 0;
    for (const QString &line : out.split('\n')) {
        if (line.startsWith("WIDTH="))
            width = line.mid(6).toInt();
        if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    return {width, height};
}

QString nameOf(const QString &window)
{
    return run("xdotool", {"getwindowname", window});
}

bool isViewable(const QString &window)
{
    return run("xwininfo", {"-id", window}).contains("Map State: IsViewable");
}

template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 15000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QTest::qWait(100);
    }
    return condition();
}

// A copy of the program in a folder of its own, beside its fonts (or some of
// them), with a private runtime folder so the instance key is the test's alone.
class Installation
{
public:
    explicit Installation(const QStringList &leaveOut = {})
    {
        const QString program = dir_.filePath("velisk");
        QFile::copy(QStringLiteral(VELISK_BIN_DIR "/velisk"), program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString &name : fontNames) {
            if (leaveOut.contains(name))
                continue;
            QFile font(dir_.filePath(name));
            font.open(QIODevice::WriteOnly);
            font.write("Velisk test font\r\n\r\n`\xC0`\r\n20\r\n2\r\n0 0 1 1 \r\n");
        }
    }

    std::unique_ptr<QProcess> start() const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        process->setProcessEnvironment(environment);
        // Anywhere but the program's folder: the fonts are found beside the program.
        process->setWorkingDirectory(elsewhere_.path());
        process->start(dir_.filePath("velisk"), {});
        process->waitForStarted();
        return process;
    }

    QString socketPath() const
    {
        return runtime_.path() + "/_Velisk-" + QString::number(geteuid());
    }

private:
    QTemporaryDir dir_;
    QTemporaryDir runtime_;
    QTemporaryDir elsewhere_;
};

QString waitForMainWindow(const QProcess &process)
{
    QString found;
    waitUntil([&] {
        for (const QString &window : visibleWindows(process.processId())) {
            if (sizeOf(window) == QSize(632, 446)) {
                found = window;
                return true;
            }
        }
        return false;
    });
    return found;
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

class TestStartupX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void missingFontShowsTheMessageAndEndsWithOne();
    void runsFromAnotherWorkingDirectory();
    void secondStartHandsOverAndShowsNothing();
    void secondStartRestoresAMinimisedInstance();
    void killedInstanceDoesNotBlockTheNextStart();
    void simultaneousStartsRunOnce();
    void foreignTalkOnTheSocketIsIgnored();

private:
    QProcess windowManager_;
};

void TestStartupX11::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
    windowManager_.start("openbox", {"--sm-disable"});
    QVERIFY(windowManager_.waitForStarted());
    QVERIFY(waitUntil([] {
        return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
    }));
}

void TestStartupX11::cleanupTestCase()
{
    windowManager_.terminate();
    windowManager_.waitForFinished(5000);
}

void TestStartupX11::missingFontShowsTheMessageAndEndsWithOne()
{
    const Installation installation({"AnimAvec.pol"});
    auto velisk = installation.start();

    QStringList windows;
    QVERIFY(waitUntil([&] {
        windows = visibleWindows(velisk->processId());
        return !windows.isEmpty();
    }));
    QCOMPARE(windows.size(), 1);
    QCOMPARE(nameOf(windows.first()), QStringLiteral("_Velisk"));
    QVERIFY(sizeOf(windows.first()) != QSize(632, 446));

    run("xdotool", {"windowactivate", "--sync", windows.first()});
    run("xdotool", {"key", "--window", windows.first(), "Return"});
    QVERIFY(velisk->waitForFinished(10000));
    QCOMPARE(velisk->exitStatus(), QProcess::NormalExit);
    QCOMPARE(velisk->exitCode(), 1);
}

void TestStartupX11::runsFromAnotherWorkingDirectory()
{
    const Installation installation;
    auto velisk = installation.start();
    const QString window = waitForMainWindow(*velisk);
    QVERIFY(!window.isEmpty());
    QCOMPARE(nameOf(window), QStringLiteral("_Velisk"));
    QCOMPARE(velisk->state(), QProcess::Running);
    stop(*velisk);
}

void TestStartupX11::secondStartHandsOverAndShowsNothing()
{
    const Installation installation;
    auto first = installation.start();
    QVERIFY(!waitForMainWindow(*first).isEmpty());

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
    const Installation installation;
    auto first = installation.start();
    const QString window = waitForMainWindow(*first);
    QVERIFY(!window.isEmpty());

    run("xdotool", {"windowminimize", "--sync", window});
    QVERIFY(waitUntil([&] { return !isViewable(window); }));

    auto second = installation.start();
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(waitUntil([&] { return isViewable(window); }));
    stop(*first);
}

void TestStartupX11::killedInstanceDoesNotBlockTheNextStart()
{
    const Installation installation;
    auto first = installation.start();
    QVERIFY(!waitForMainWindow(*first).isEmpty());
    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(5000));
    QVERIFY(QFile::exists(installation.socketPath()));

    auto next = installation.start();
    QVERIFY(!waitForMainWindow(*next).isEmpty());
    QCOMPARE(next->state(), QProcess::Running);
    stop(*next);
}

void TestStartupX11::simultaneousStartsRunOnce()
{
    const Installation installation;
    auto one = installation.start();
    auto other = installation.start();

    QVERIFY(waitUntil([&] {
        return one->state() == QProcess::NotRunning || other->state() == QProcess::NotRunning;
    }));
    QProcess &ended = one->state() == QProcess::NotRunning ? *one : *other;
    QProcess &running = one->state() == QProcess::NotRunning ? *other : *one;
    QCOMPARE(ended.exitCode(), 0);
    QVERIFY(!waitForMainWindow(running).isEmpty());
    QCOMPARE(running.state(), QProcess::Running);
    stop(running);
}

void TestStartupX11::foreignTalkOnTheSocketIsIgnored()
{
    const Installation installation;
    auto velisk = installation.start();
    const QString window = waitForMainWindow(*velisk);
    QVERIFY(!window.isEmpty());
    run("xdotool", {"windowminimize", "--sync", window});
    QVERIFY(waitUntil([&] { return !isViewable(window); }));

    // A flood, and a request that is not the one the instance knows.
    for (const QByteArray &talk : {QByteArray(1 << 20, 'x'), QByteArray("show me everything\n")}) {
        QLocalSocket socket;
        socket.connectToServer(installation.socketPath());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(talk);
        socket.waitForBytesWritten(2000);
        socket.waitForDisconnected(3000);
    }
    QTest::qWait(500);
    QCOMPARE(velisk->state(), QProcess::Running);
    QVERIFY(!isViewable(window));

    // The instance still answers the real request.
    auto second = installation.start();
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(waitUntil([&] { return isViewable(window); }));
    stop(*velisk);
}

QTEST_GUILESS_MAIN(TestStartupX11)
#include "tst_startup_x11.moc"
