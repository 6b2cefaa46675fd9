// SPDX-License-Identifier: GPL-3.0-or-later
// The real program with its real fonts under an X server: real clicks
// (xdotool) on the letter board and what reaches the screen (screenshots).
#include "support/boarddots.h"
#include "support/x11session.h"

using namespace x11;

namespace {

const QRgb brown = qRgb(129, 75, 3);
const QRgb white = qRgb(255, 255, 255);
const QSize mainWindowSize(632, 446);
const QRect boardArea(223 + 6, 162 + 6, 173, 143); // PaintBox1, in the window
const QRect creditsArea(20, 62, 117, 100);         // ImageBrizel

} // namespace

class TestBoardX11 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Installation> installation_;
    std::unique_ptr<QProcess> velisk_;
    Window window_;

private slots:
    void init()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
        installation_ = std::make_unique<Installation>(Installation::Fonts::Built);
        QVERIFY2(installation_->isComplete(), "the stroke fonts must stand beside the program");
        velisk_ = installation_->start();
        const auto window = waitForWindow(*velisk_, mainWindowSize);
        QVERIFY(window);
        window_ = *window;
        // Mapped is not yet drawn: wait for the brown of the window.
        QVERIFY(waitUntil([this] { return pixelsOf(window_.shot(), {560, 300, 1, 1}, brown); }));
    }

    void cleanup()
    {
        if (velisk_)
            stop(*velisk_);
        velisk_.reset();
        installation_.reset();
    }

    void clickOnALetterTracesItOnTheBoard()
    {
        const QImage before = window_.shot();
        QCOMPARE(pixelsOf(before, boardArea, white), 0);
        click(window_, {9 + 18, 362 + 15}); // А
        int seen = 0;
        QVERIFY(waitUntil([&] { return (seen = pixelsOf(window_.shot(), boardArea, white)) > 0; }));
        // Done once every dot of А and а from the fonts beside the program is on the screen.
        const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_BIN_DIR "/"));
        QVERIFY(fonts.complete);
        const int expected = fixture::letterBoardDots(fonts, alphabet::capitals.front());
        int last = -1;
        QVERIFY2(waitUntil([&] {
                     return (last = pixelsOf(window_.shot(), boardArea, white)) == expected;
                 }),
                 qPrintable(QString("%1 white pixels, %2 expected").arg(last).arg(expected)));
        QVERIFY(last >= seen);
        // Both letters: dots on either side of the middle of the board.
        const QImage shot = window_.shot();
        QVERIFY(pixelsOf(shot, boardArea.adjusted(0, 0, -90, 0), white) > 0);
        QVERIFY(pixelsOf(shot, boardArea.adjusted(90, 0, 0, 0), white) > 0);
        // Nothing new in white outside the board: the dots land where they belong.
        QCOMPARE(pixelsOf(shot, shot.rect(), white) - pixelsOf(shot, boardArea, white),
                 pixelsOf(before, before.rect(), white));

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
        const QImage before = window_.shot();
        QCOMPARE(before.pixel(at) == brown, reachesTheWindow);
        QCOMPARE(pixelsOf(before, creditsArea, brown), creditsArea.width() * creditsArea.height());

        click(window_, at, 3);
        if (reachesTheWindow) {
            QVERIFY(waitUntil([this] {
                return pixelsOf(window_.shot(), creditsArea, brown) <
                       creditsArea.width() * creditsArea.height() / 2;
            }));
        } else {
            // X delivers clicks in order: once a letter clicked after it is
            // traced, this click has been handled too.
            click(window_, {9 + 18, 362 + 15}); // А
            QVERIFY(waitUntil([&] { return pixelsOf(window_.shot(), boardArea, white) > 0; }));
            QCOMPARE(pixelsOf(window_.shot(), creditsArea, brown),
                     creditsArea.width() * creditsArea.height());
        }
    }

    void closeEndsTheProgram()
    {
        click(window_, {596 + 9, 10 + 9});
        QVERIFY((*velisk_).waitForFinished(10000));
        QCOMPARE((*velisk_).exitStatus(), QProcess::NormalExit);
        QCOMPARE((*velisk_).exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBoardX11)
#include "tst_board_x11.moc"
