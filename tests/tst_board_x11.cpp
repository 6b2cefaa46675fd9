// The real program with its real fonts under an X server: real clicks
// (xdotool) on the letter board and what reaches the screen (screenshots).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QStringList fontNames = {"AnimSans.pol", "AnimSans1.pol", "AnimSans2.pol", "AnimAvec.pol",
                               "AnimPonctu.pol"};

const QRgb brown = qRgb(129, 75, 3);
const QRect boardArea(223 + 6, 162 + 6, 173, 143); // PaintBox1, in the window
const QRect creditsArea(20, 62, 117, 100);         // ImageBrizel

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

template <typename Condition> bool waitUntil(Condition condition, int timeoutMs = 15000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QTest::qWait(50);
    }
    return condition();
}

QImage screenshot()
{
    QProcess import;
    import.start("import", {"-window", "root", "png:-"});
    import.waitForFinished(10000);
    return QImage::fromData(import.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

int whitePixels(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == qRgb(255, 255, 255);
    return n;
}

int brownPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == brown;
    return n;
}

// The installed program beside its fonts, started from elsewhere with a
// runtime folder of its own, so that no other Velisk counts as running.
class Velisk
{
public:
    bool install()
    {
        const QString program = dir_.filePath("velisk");
        if (!QFile::copy(QStringLiteral(VELISK_BIN_DIR "/velisk"), program))
            return false;
        for (const QString &name : fontNames) {
            if (!QFile::copy(QStringLiteral(VELISK_BIN_DIR "/") + name, dir_.filePath(name)))
                return false;
        }
        return true;
    }

    void start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(elsewhere_.path());
        process_.start(dir_.filePath("velisk"), {});
        process_.waitForStarted();
    }

    // The window id and its top-left corner on the screen, once it is mapped.
    bool waitForWindow()
    {
        return waitUntil([this] {
            const QString ids = run("xdotool", {"search", "--onlyvisible", "--pid",
                                                QString::number(process_.processId())});
            for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
                const QString shell = run("xdotool", {"getwindowgeometry", "--shell", id});
                QMap<QString, int> values;
                for (const QString &line : shell.split('\n')) {
                    const QStringList pair = line.split('=');
                    if (pair.size() == 2)
                        values[pair[0]] = pair[1].toInt();
                }
                if (values.value("WIDTH") == 632 && values.value("HEIGHT") == 446) {
                    window_ = id;
                    origin_ = {values.value("X"), values.value("Y")};
                    return true;
                }
            }
            return false;
        });
    }

    // A real click of the pointer at a point of the window.
    void click(QPoint at, int button = 1) const
    {
        const QPoint screen = origin_ + at;
        run("xdotool", {"mousemove", "--sync", QString::number(screen.x()),
                        QString::number(screen.y()), "click", QString::number(button)});
    }

    QImage windowShot() const { return screenshot().copy(QRect(origin_, QSize(632, 446))); }

    QProcess &process() { return process_; }

    ~Velisk()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    QTemporaryDir dir_;
    QTemporaryDir runtime_;
    QTemporaryDir elsewhere_;
    QProcess process_;
    QString window_;
    QPoint origin_;
};

} // namespace

class TestBoardX11 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Velisk> velisk_;

private slots:
    void init()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
        for (const QString &name : fontNames) {
            QVERIFY2(QFile::exists(QStringLiteral(VELISK_BIN_DIR "/") + name),
                     "the stroke fonts must stand beside the program");
        }
        velisk_ = std::make_unique<Velisk>();
        QVERIFY(velisk_->install());
        velisk_->start();
        QVERIFY(velisk_->waitForWindow());
        // Mapped is not yet drawn: wait for the brown of the window.
        QVERIFY(waitUntil([this] { return brownPixels(velisk_->windowShot(), {560, 300, 1, 1}); }));
    }

    void cleanup() { velisk_.reset(); }

    void clickOnALetterTracesItOnTheBoard()
    {
        const QImage before = velisk_->windowShot();
        QCOMPARE(whitePixels(before, boardArea), 0);
        velisk_->click({9 + 18, 362 + 15}); // А
        int seen = 0;
        QVERIFY(
            waitUntil([&] { return (seen = whitePixels(velisk_->windowShot(), boardArea)) > 0; }));
        int last = -1;
        QVERIFY(waitUntil([&] {
            QTest::qWait(300);
            const int now = whitePixels(velisk_->windowShot(), boardArea);
            const bool settled = now == last;
            last = now;
            return settled;
        }));
        QVERIFY(last >= seen);
        // Both letters: dots on either side of the middle of the board.
        const QImage shot = velisk_->windowShot();
        QVERIFY(whitePixels(shot, boardArea.adjusted(0, 0, -90, 0)) > 0);
        QVERIFY(whitePixels(shot, boardArea.adjusted(90, 0, 0, 0)) > 0);
        // Nothing new in white outside the board: the dots land where they belong.
        QCOMPARE(whitePixels(shot, shot.rect()) - whitePixels(shot, boardArea),
                 whitePixels(before, before.rect()));

        const QString saveTo = qEnvironmentVariable("VELISK_BOARD_SCREENSHOT");
        if (!saveTo.isEmpty())
            shot.save(saveTo, "PNG");
    }

    void edgeStripDoesNotReachTheWindow_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("reachesTheWindow");
        QTest::newRow("left strip") << QPoint(1, 300) << false;
        QTest::newRow("bottom strip") << QPoint(560, 444) << false;
        QTest::newRow("beyond a rounded corner") << QPoint(4, 4) << false;
        QTest::newRow("just inside the left edge") << QPoint(3, 300) << true;
    }

    // The credits picture shows for a right press on the bare window: a press
    // that the window never gets leaves it hidden.
    void edgeStripDoesNotReachTheWindow()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, reachesTheWindow);
        const QImage before = velisk_->windowShot();
        QCOMPARE(before.pixel(at) == brown, reachesTheWindow);
        QCOMPARE(brownPixels(before, creditsArea), creditsArea.width() * creditsArea.height());

        velisk_->click(at, 3);
        if (reachesTheWindow) {
            QVERIFY(waitUntil([this] {
                return brownPixels(velisk_->windowShot(), creditsArea) <
                       creditsArea.width() * creditsArea.height() / 2;
            }));
        } else {
            QTest::qWait(500);
            QCOMPARE(brownPixels(velisk_->windowShot(), creditsArea),
                     creditsArea.width() * creditsArea.height());
        }
    }

    void closeEndsTheProgram()
    {
        velisk_->click({596 + 9, 10 + 9});
        QVERIFY(velisk_->process().waitForFinished(10000));
        QCOMPARE(velisk_->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(velisk_->process().exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBoardX11)
#include "tst_board_x11.moc"
