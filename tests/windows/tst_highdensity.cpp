// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a screen of the density QT_SCALE_FACTOR gives (CTest runs
// this program at 1, 1.5 and 2): the board's backing image has the screen's
// device pixels, a dot is an even square of them, the pictures are the twins
// drawn for the density, and the layout stays in pixels of the layout.
#include "controls/image.h"
#include "controls/paintbox.h"
#include "support/fixturefont.h"
#include "windows/formfixture.h"

#include "controls/sound.h"
#include "support/pixels.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

namespace {

class SilentPlayer final : public SoundPlayer
{
public:
    void play(const QByteArray &) override {}
    void playFile(const QString &) override {}
};

const QPoint capitalDot(10 + 32, 25 + 10); // where А's one dot lands on the board
const QPoint smallDot(100 + 24, 25 + 50);  // and а's

const QRgb white = qRgb(255, 255, 255);

qreal screenRatio()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
}

int dotSide()
{
    return std::max(1, qRound(screenRatio()));
}

// The device pixels of one pixel of the board, as a square of dotSide().
QRect squareOf(QPoint at)
{
    const qreal ratio = screenRatio();
    return QRect(qRound(at.x() * ratio), qRound(at.y() * ratio), dotSide(), dotSide());
}

int pixelsOf(const QImage &image, QRgb colour)
{
    return fixture::countPixels(image, image.rect(), colour);
}

} // namespace

class TestHighDensity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { form_.reset(); }
    void boardHasTheScreensDevicePixels();
    void tracedDotIsAnEvenSquare();
    void clearedBoardsFrameIsOneDotWide();
    void picturesAreTheTwinsForTheDensity_data();
    void picturesAreTheTwinsForTheDensity();

private:
    TPaintBox *board() { return controlOf<TPaintBox>(*form_, "PaintBox1"); }

    QTemporaryDir dir_;
    std::unique_ptr<TForm1> form_;
};

void TestHighDensity::initTestCase()
{
    QVERIFY(fixture::writeFontSet(dir_.path(), [](alphabet::Form form) {
        return fixture::font(form == alphabet::Form::Isolated
                                 ? fixture::record(192, 1, "32 10 ") +
                                       fixture::record(224, 1, "24 50 ")
                                 : QByteArray());
    }));
}

void TestHighDensity::init()
{
    form_ = std::make_unique<TForm1>(dir_.path() + QLatin1Char('/'));
    form_->useSoundPlayer(std::make_unique<SilentPlayer>());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->devicePixelRatioF(), screenRatio());
}

void TestHighDensity::boardHasTheScreensDevicePixels()
{
    QCOMPARE(form_->size(), QSize(632, 446));
    QCOMPARE(board()->size(), QSize(173, 143));
    const QImage &image = board()->image();
    QCOMPARE(image.size(), QSize(qCeil(173 * screenRatio()), qCeil(143 * screenRatio())));
    QCOMPARE(image.devicePixelRatio(), screenRatio());
}

void TestHighDensity::tracedDotIsAnEvenSquare()
{
    QCOMPARE(pixelsOf(board()->image(), white), 0);
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, centreIn(*form_, "_192"));
    QVERIFY(QTest::qWaitFor([this] { return form_->Pret; }));

    const QImage &image = board()->image();
    // Two dots, А's and а's, each exactly a square of dotSide() x dotSide().
    QCOMPARE(pixelsOf(image, white), 2 * dotSide() * dotSide());
    for (QPoint dot : {capitalDot, smallDot}) {
        const QRect square = squareOf(dot);
        QCOMPARE(pixelsOf(image.copy(square), white), dotSide() * dotSide());
        QCOMPARE(board()->pixel(dot.x(), dot.y()), 0xFFFFFFu);
        QVERIFY(board()->pixel(dot.x() + 1, dot.y()) != 0xFFFFFFu);
        QVERIFY(board()->pixel(dot.x(), dot.y() - 1) != 0xFFFFFFu);
    }

    // What reaches the window is the same: the board's dots and their squares.
    const QImage shown = board()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), image.size());
    QCOMPARE(pixelsOf(shown, white), 2 * dotSide() * dotSide());
}

// The teal outline the clearing draws, and the baseline, are as wide as a dot.
void TestHighDensity::clearedBoardsFrameIsOneDotWide()
{
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, centreIn(*form_, "_192"));
    QVERIFY(QTest::qWaitFor([this] { return form_->Pret; }));
    const QImage &image = board()->image();
    const QRgb teal = qRgb(0, 128, 128);
    const QRgb dark = qRgb(11, 30, 6);
    const int middle = image.width() / 2;
    for (int y = 0; y < dotSide(); ++y)
        QCOMPARE(image.pixel(middle, y), teal);
    QCOMPARE(image.pixel(middle, dotSide()), dark);
    // The baseline, row 100, from x 5 to 164.
    const QRect baseline = squareOf({5, 100}).united(squareOf({164, 100}));
    QCOMPARE(pixelsOf(image.copy(baseline), teal), baseline.width() * baseline.height());
    QCOMPARE(image.pixel(baseline.left(), baseline.top() - 1), dark);
    QCOMPARE(image.pixel(baseline.left(), baseline.bottom() + 1), dark);
}

void TestHighDensity::picturesAreTheTwinsForTheDensity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a letter disc") << "_192" << QSize(36, 31);
    QTest::newRow("the stop sign") << "Stop" << QSize(36, 36);
    QTest::newRow("the credits") << "ImageBrizel" << QSize(117, 100);
    QTest::newRow("the close mark") << "BoutonFermer" << QSize(19, 19);
}

void TestHighDensity::picturesAreTheTwinsForTheDensity()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const auto *image = controlOf<TImage>(*form_, qPrintable(name));
    QCOMPARE(image->size(), size);
    const int twin = screenRatio() > 1 ? 2 : 1;
    QCOMPARE(image->picture().devicePixelRatio(), qreal(twin));
    QCOMPARE(image->picture().size(), size * twin);
    // Drawn, not doubled pixel by pixel: at 2x some 2 x 2 block is not one
    // colour.
    if (twin == 2) {
        const QImage picture = image->picture().convertToFormat(QImage::Format_ARGB32);
        bool finer = false;
        for (int y = 0; y + 1 < picture.height() && !finer; y += 2)
            for (int x = 0; x + 1 < picture.width() && !finer; x += 2)
                finer = picture.pixel(x, y) != picture.pixel(x + 1, y + 1) ||
                        picture.pixel(x, y) != picture.pixel(x + 1, y);
        QVERIFY(finer);
    }
}

QTEST_MAIN(TestHighDensity)
#include "tst_highdensity.moc"
