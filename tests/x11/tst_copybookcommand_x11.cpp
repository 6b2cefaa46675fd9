// SPDX-License-Identifier: GPL-3.0-or-later
// The copybook PDF written from a console on a desktop where Velisk already
// runs: it is no second start, so the running Velisk is left as it was.
#include "support/pdfpages.h"
#include "support/x11session.h"

using namespace x11;

namespace {

const QSize mainWindowSize(632, 446);

} // namespace

class TestCopybookCommandX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writtenWhileVeliskRuns();
};

void TestCopybookCommandX11::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
    QVERIFY2(x11::windowManagerRuns(), "needs a window manager");
}

void TestCopybookCommandX11::writtenWhileVeliskRuns()
{
    const Installation installation(Installation::Fonts::Built);
    QVERIFY(installation.isComplete());
    auto running = installation.start();
    const auto window = waitForWindow(*running, mainWindowSize);
    QVERIFY(window);
    // Minimised, so that a hand-over (which restores the window) would show.
    run("xdotool", {"windowminimize", "--sync", window->id});
    QVERIFY(waitUntil([&] { return !window->isViewable(); }));

    QTemporaryDir dir;
    const QString path = dir.filePath("мама.pdf");
    auto pages = installation.start({"--copybook", path, "--size", "6", "мама", "Ж"});
    bool showedAWindow = false;
    QElapsedTimer waited;
    waited.start();
    while (!pages->waitForFinished(50) && waited.elapsed() < 30000)
        showedAWindow = showedAWindow || !visibleWindows(pages->processId()).isEmpty();
    QVERIFY(!showedAWindow);
    QCOMPARE(pages->exitStatus(), QProcess::NormalExit);
    QCOMPARE(pages->exitCode(), 0);
    QCOMPARE(pdf::info(path).pages, 1);

    // The running Velisk got no request: still running, still minimised.
    QTest::qWait(300);
    QCOMPARE(running->state(), QProcess::Running);
    QVERIFY(!window->isViewable());
    QCOMPARE(visibleWindows(running->processId()).size(), 0);

    // And it still answers a real second start.
    auto second = installation.start();
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(waitUntil([&] { return window->isViewable(); }));
    stop(*running);
}

QTEST_GUILESS_MAIN(TestCopybookCommandX11)
#include "tst_copybookcommand_x11.moc"
