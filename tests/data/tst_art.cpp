// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/storedpicture.h"
#include "core/alphabet.h"

#include <QDirIterator>
#include <QImage>
#include <QSet>
#include <QTest>

// The main window's pictures as the library carries them.
class TestArt : public QObject
{
    Q_OBJECT

private slots:
    void pictureFitsItsControl_data();
    void pictureFitsItsControl();
    void noOtherPictures();
    void storedPictureIsItsDrawing_data();
    void storedPictureIsItsDrawing();
    void storedPictureReadsItsRows();
    void storedPictureRefusesWhatIsNotOne_data();
    void storedPictureRefusesWhatIsNotOne();
    void twinForHighDensityShowsTheSamePicture_data();
    void twinForHighDensityShowsTheSamePicture();
    void noTwoPicturesAlike();
    void accentedCapitalsAddOnlyTheirMark_data();
    void accentedCapitalsAddOnlyTheirMark();
};

namespace {

QList<int> capitalCodes()
{
    return {alphabet::capitals.begin(), alphabet::capitals.end()};
}

QString discName(int code)
{
    return QString("disc_%1.png").arg(code);
}

// The version drawn for screens with two device pixels to a pixel.
QString twinName(QString name)
{
    return name.insert(name.lastIndexOf('.'), "@2x");
}

// The resource the build stores a drawing of data/art as ("disc_192.argb").
QString storedName(QString name)
{
    return name.replace(QLatin1String(".png"), QLatin1String(".argb"));
}

// A picture as the window reads it.
QImage picture(const QString &name)
{
    return storedPicture(":/art/" + storedName(name)).convertToFormat(QImage::Format_ARGB32);
}

struct Expected
{
    const char *name;
    QSize size;
    double opaqueShare; // at least this share of the pixels is fully opaque
};

QList<Expected> otherPictures()
{
    return {
        {"fermer.png", {19, 19}, 0.8},   {"reduire.png", {19, 19}, 0.8},
        {"escargot.png", {59, 70}, 0.3}, {"plume.png", {29, 100}, 0.3},
        {"fusee.png", {63, 78}, 0.2},    {"stop.png", {36, 36}, 0.7},
        {"femme.png", {60, 40}, 0.6},    {"homme.png", {60, 40}, 0.6},
        {"mot.png", {60, 40}, 0.6},      {"cahier.png", {56, 40}, 0.6},
        {"info.png", {121, 41}, 0.8},    {"brizel.png", {117, 100}, 0.6},
    };
}

bool isDark(QRgb pixel)
{
    return qAlpha(pixel) == 255 && qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

int darkPixelsInRows(const QImage &image, int fromRow, int toRow)
{
    int count = 0;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += isDark(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

} // namespace

void TestArt::pictureFitsItsControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("opaqueShare");
    for (int code : capitalCodes()) {
        QTest::newRow(qPrintable(discName(code))) << discName(code) << QSize(36, 31) << 0.5;
        QTest::newRow(qPrintable(twinName(discName(code))))
            << twinName(discName(code)) << QSize(72, 62) << 0.5;
    }
    for (const Expected &expected : otherPictures()) {
        QTest::newRow(expected.name)
            << QString(expected.name) << expected.size << expected.opaqueShare;
        QTest::newRow(qPrintable(twinName(expected.name)))
            << twinName(expected.name) << expected.size * 2 << expected.opaqueShare;
    }
}

// The window draws a picture at its own size and leaves out every pixel that
// has the colour of its bottom-left one, so that pixel must be the clear one
// all the transparent pixels share; and the picture must show something.
void TestArt::pictureFitsItsControl()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(double, opaqueShare);

    const QImage image = picture(name);
    QVERIFY2(!image.isNull(), qPrintable(name + " is not among the resources"));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.pixel(0, image.height() - 1), qRgba(0, 0, 0, 0));

    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0 && pixel != qRgba(0, 0, 0, 0))
                QFAIL(qPrintable(QString("clear pixel (%1, %2) is not 0,0,0,0").arg(x).arg(y)));
            opaque += qAlpha(pixel) == 255 ? 1 : 0;
        }
    }
    QVERIFY2(opaque >= opaqueShare * size.width() * size.height(),
             qPrintable(QString("only %1 opaque pixels").arg(opaque)));
}

void TestArt::noOtherPictures()
{
    QSet<QString> expected;
    for (int code : capitalCodes())
        expected.insert(discName(code));
    for (const Expected &other : otherPictures())
        expected.insert(other.name);
    for (const QString &name : QSet<QString>(expected))
        expected.insert(twinName(name));
    QSet<QString> stored;
    for (const QString &name : expected)
        stored.insert(storedName(name));

    QSet<QString> found;
    QDirIterator it(":/art", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.insert(it.next().mid(QString(":/art/").size()));
    QCOMPARE(found, stored);
}

void TestArt::storedPictureIsItsDrawing_data()
{
    QTest::addColumn<QString>("name");
    QStringList names;
    for (int code : capitalCodes())
        names.append(discName(code));
    for (const Expected &expected : otherPictures())
        names.append(expected.name);
    for (const QString &name : names) {
        QTest::newRow(qPrintable(name)) << name;
        QTest::newRow(qPrintable(twinName(name))) << twinName(name);
    }
}

// The build decodes each drawing once; the window must see the very pixels
// of the drawing, row for row, in its order of channels.
void TestArt::storedPictureIsItsDrawing()
{
    QFETCH(QString, name);
    QImage drawing =
        QImage(VELISK_SOURCE_DIR "/data/art/" + name).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!drawing.isNull());
    // The reader takes a twin's density from its name; the window sets it itself.
    drawing.setDevicePixelRatio(1);
    const QImage stored = storedPicture(":/art/" + storedName(name));
    QCOMPARE(stored.format(), QImage::Format_ARGB32);
    QCOMPARE(stored, drawing);
}

// The small fixture the refusals below are damaged copies of.
void TestArt::storedPictureReadsItsRows()
{
    const QImage stored = storedPicture(":/fixtures/good.argb");
    QCOMPARE(stored.size(), QSize(2, 2));
    QCOMPARE(stored.pixel(0, 0), qRgba(0x10, 0x20, 0x30, 0xff));
    QCOMPARE(stored.pixel(1, 0), qRgba(0x40, 0x50, 0x60, 0x80));
    QCOMPARE(stored.pixel(0, 1), qRgba(0, 0, 0, 0));
    QCOMPARE(stored.pixel(1, 1), qRgba(0xff, 0xff, 0xff, 0xff));
}

void TestArt::storedPictureRefusesWhatIsNotOne_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("no such resource") << ":/art/nothing.argb";
    QTest::newRow("another kind of file") << ":/fixtures/foreign.argb";
    QTest::newRow("a pixel short") << ":/fixtures/short.argb";
    QTest::newRow("a pixel over") << ":/fixtures/long.argb";
    QTest::newRow("no header") << ":/fixtures/headless.argb";
    QTest::newRow("no width") << ":/fixtures/empty.argb";
}

// A damaged or foreign file gives no picture rather than pixels read past its end.
void TestArt::storedPictureRefusesWhatIsNotOne()
{
    QFETCH(QString, path);
    QVERIFY(storedPicture(path).isNull());
}

void TestArt::twinForHighDensityShowsTheSamePicture_data()
{
    QTest::addColumn<QString>("name");
    for (int code : capitalCodes())
        QTest::newRow(qPrintable(discName(code))) << discName(code);
    for (const Expected &other : otherPictures())
        QTest::newRow(other.name) << QString(other.name);
}

// Each block of 2 x 2 pixels of the twin, averaged, is near the pixel of the
// 1x picture it stands for: the same drawing, only finer. A twin of another
// picture, or one shifted by a pixel, is far from it.
void TestArt::twinForHighDensityShowsTheSamePicture()
{
    QFETCH(QString, name);
    const QImage single = picture(name);
    const QImage twin = picture(twinName(name));
    QCOMPARE(twin.size(), single.size() * 2);
    double difference = 0;
    for (int y = 0; y < single.height(); ++y) {
        for (int x = 0; x < single.width(); ++x) {
            const QRgb one = single.pixel(x, y);
            const QRgb block[] = {twin.pixel(2 * x, 2 * y), twin.pixel(2 * x + 1, 2 * y),
                                  twin.pixel(2 * x, 2 * y + 1), twin.pixel(2 * x + 1, 2 * y + 1)};
            // Compared premultiplied, so a clear pixel's colour does not count.
            const auto channel = [](QRgb p, int shift) {
                return ((p >> shift) & 0xFF) * qAlpha(p) / 255.0;
            };
            for (int shift : {0, 8, 16}) {
                double mean = 0;
                for (QRgb p : block)
                    mean += channel(p, shift) / 4;
                difference += std::abs(mean - channel(one, shift));
            }
            double alpha = 0;
            for (QRgb p : block)
                alpha += qAlpha(p) / 4.0;
            difference += std::abs(alpha - qAlpha(one));
        }
    }
    const double perChannel = difference / (single.width() * single.height() * 4);
    QVERIFY2(perChannel < 12, qPrintable(QString("mean difference %1 of 255").arg(perChannel)));
}

// A disc that lost its letter, a letter missing from the font drawn as the
// same empty box, or an oval that lost its face would make two pictures alike.
void TestArt::noTwoPicturesAlike()
{
    QStringList names;
    for (int code : capitalCodes())
        names.append(discName(code));
    for (const Expected &other : otherPictures())
        names.append(other.name);

    QHash<QByteArray, QString> seen;
    for (const QString &name : names) {
        const QImage image = picture(name);
        if (name.startsWith("disc_")) {
            QVERIFY2(darkPixelsInRows(image, 0, image.height()) >= 20,
                     qPrintable(name + " bears no black letter"));
        }
        const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()),
                                image.sizeInBytes());
        QVERIFY2(!seen.contains(pixels), qPrintable(name + " looks like " + seen.value(pixels)));
        seen.insert(pixels, name);
    }
}

void TestArt::accentedCapitalsAddOnlyTheirMark_data()
{
    QTest::addColumn<int>("accented");
    QTest::addColumn<int>("plain");
    QTest::newRow("Ё over Е") << 168 << 197;
    QTest::newRow("Й over И") << 201 << 200;
}

// Ё and Й stand on the same baseline as their plain letters: below the plain
// letter's top the two discs match, and the mark is above it.
void TestArt::accentedCapitalsAddOnlyTheirMark()
{
    QFETCH(int, accented);
    QFETCH(int, plain);
    const QImage withMark = picture(discName(accented));
    const QImage without = picture(discName(plain));

    int letterTop = 0;
    while (letterTop < without.height() && darkPixelsInRows(without, letterTop, letterTop + 1) == 0)
        ++letterTop;
    QVERIFY(letterTop > 2 && letterTop < without.height() / 2);

    for (int y = letterTop; y < without.height(); ++y) {
        for (int x = 0; x < without.width(); ++x)
            QCOMPARE(withMark.pixel(x, y), without.pixel(x, y));
    }
    QVERIFY2(darkPixelsInRows(withMark, 0, letterTop) > 0, "the mark is missing");
}

QTEST_GUILESS_MAIN(TestArt)
#include "tst_art.moc"
