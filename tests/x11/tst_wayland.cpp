// SPDX-License-Identifier: GPL-3.0-or-later
// The real program in a Wayland session of its own: a nested weston with its
// headless back end, read back through weston's screenshooter.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QRgb brown = qRgb(129, 75, 3);

// The box of the pixels of one colour.
QRect boxOf(const QImage &image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == colour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowHasItsRoundedShape();
    void secondStartHandsOver();

private:
    QProcessEnvironment session() const;
    QImage screenshot();

    QTemporaryDir runtime_;
    QTemporaryDir shots_;
    QTemporaryDir elsewhere_;
    QProcess weston_;
    QProcess velisk_;
};

QProcessEnvironment TestWayland::session() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment.insert("WAYLAND_DISPLAY", "velisk-test");
    environment.insert("QT_QPA_PLATFORM", "wayland");
    environment.remove("DISPLAY");
    return environment;
}

void TestWayland::initTestCase()
{
    for (const char *tool : {"weston", "weston-screenshooter"}) {
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is missing: run scripts/setup-debian.sh test").arg(tool)));
    }
    QVERIFY(QFile::setPermissions(
        runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    weston_.setProcessEnvironment(session());
    weston_.setProcessChannelMode(QProcess::MergedChannels);
    // --debug lets the screenshooter in; pixman renders without a GPU.
    weston_.start("weston",
                  {"--backend=headless-backend.so", "--use-pixman", "--debug",
                   "--socket=velisk-test", "--width=1024", "--height=768", "--idle-time=0"});
    QVERIFY(weston_.waitForStarted());
    QVERIFY2(
        QTest::qWaitFor([this] { return QFile::exists(runtime_.filePath("velisk-test")); }, 15000),
        weston_.readAll().constData());

    velisk_.setProcessEnvironment(session());
    velisk_.setWorkingDirectory(elsewhere_.path());
    velisk_.start(VELISK_BIN_DIR "/velisk", {});
    QVERIFY(velisk_.waitForStarted());
}

void TestWayland::cleanupTestCase()
{
    velisk_.kill();
    velisk_.waitForFinished(5000);
    weston_.terminate();
    if (!weston_.waitForFinished(5000))
        weston_.kill();
}

QImage TestWayland::screenshot()
{
    QDir shots(shots_.path());
    for (const QString &old : shots.entryList(QDir::Files))
        shots.remove(old);
    QProcess shooter;
    shooter.setProcessEnvironment(session());
    shooter.setWorkingDirectory(shots_.path());
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(10000))
        shooter.kill();
    const QStringList taken = shots.entryList({"*.png"}, QDir::Files);
    if (taken.isEmpty())
        return {};
    return QImage(shots.filePath(taken.first())).convertToFormat(QImage::Format_RGB32);
}

// A mask is no shape under Wayland: the window paints its colour inside its
// outline and leaves the rest clear, so the desktop shows at the corners.
void TestWayland::windowHasItsRoundedShape()
{
    QImage shot;
    QRect window;
    // The shape inside the 632 x 446 window: 3 pixels in from every edge.
    QVERIFY(QTest::qWaitFor(
        [&] {
            shot = screenshot();
            window = boxOf(shot, brown);
            return window.size() == QSize(626, 440);
        },
        20000));
    QVERIFY(shot.pixel(window.topLeft()) != brown);
    QVERIFY(shot.pixel(window.topRight()) != brown);
    QVERIFY(shot.pixel(window.bottomLeft()) != brown);
    QVERIFY(shot.pixel(window.bottomRight()) != brown);
    // The straight edges reach the box: only the corners are cut.
    QCOMPARE(shot.pixel(window.left() + 10, window.top()), brown);
    QCOMPARE(shot.pixel(window.left(), window.top() + 10), brown);
    QCOMPARE(shot.pixel(window.right() - 10, window.bottom()), brown);
}

void TestWayland::secondStartHandsOver()
{
    QCOMPARE(velisk_.state(), QProcess::Running);
    QProcess second;
    second.setProcessEnvironment(session());
    second.setWorkingDirectory(elsewhere_.path());
    second.start(VELISK_BIN_DIR "/velisk", {});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(velisk_.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
