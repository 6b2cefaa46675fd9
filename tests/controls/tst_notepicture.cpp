// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notepicture.h"
#include "core/errors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QImage pattern(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) % 2 ? 200 : 30));
    return format == QImage::Format_Indexed8 ? image.convertToFormat(format, Qt::ThresholdDither)
                                             : image.convertToFormat(format);
}

QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The same picture stored top-down: negative height, rows in reading order.
QByteArray topDown(const QByteArray &bottomUp)
{
    QByteArray bytes = bottomUp;
    const auto pixelsAt = qFromLittleEndian<quint32>(bytes.constData() + 10);
    const auto height = qFromLittleEndian<qint32>(bytes.constData() + 22);
    const qsizetype rowBytes = (bytes.size() - pixelsAt) / height;
    for (qint32 y = 0; y < height; ++y)
        bytes.replace(pixelsAt + y * rowBytes, rowBytes,
                      bottomUp.mid(pixelsAt + (height - 1 - y) * rowBytes, rowBytes));
    qToLittleEndian<qint32>(-height, bytes.data() + 22);
    return bytes;
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VELISK_TEST_DATA "/notes/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", name);
    return file.readAll();
}

} // namespace

class TestNotePicture : public QObject
{
    Q_OBJECT

private slots:
    void readsBitmaps_data();
    void readsBitmaps();
    void emptyFileIsEmptyPicture();
    void refusesWhatIsNoBitmap_data();
    void refusesWhatIsNoBitmap();
    void reportsFilesThatCannotBeOpened();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir dir_;
};

QString TestNotePicture::write(const QString &name, const QByteArray &bytes)
{
    QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

void TestNotePicture::readsBitmaps_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    const QImage rgb = pattern(309, 115, QImage::Format_RGB32);
    // 13 pixels of 24 bits: every row carries padding bytes.
    const QImage odd = pattern(13, 7, QImage::Format_RGB32);
    const QImage indexed = pattern(40, 9, QImage::Format_Indexed8);
    QTest::newRow("24-bit, the note size") << bmpBytes(rgb) << rgb;
    QTest::newRow("24-bit, padded rows") << bmpBytes(odd) << odd;
    QTest::newRow("top-down rows") << topDown(bmpBytes(odd)) << odd;
    QTest::newRow("8-bit with a palette") << bmpBytes(indexed) << indexed;
    QTest::newRow("larger than the area") << bmpBytes(pattern(400, 200, QImage::Format_RGB32))
                                          << pattern(400, 200, QImage::Format_RGB32);
}

void TestNotePicture::readsBitmaps()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    const QImage picture = loadNotePicture(write(QStringLiteral("note.bmp"), bytes));
    QCOMPARE(picture.size(), expected.size());
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
}

void TestNotePicture::emptyFileIsEmptyPicture()
{
    QVERIFY(loadNotePicture(write(QStringLiteral("empty.bmp"), {})).isNull());
}

void TestNotePicture::refusesWhatIsNoBitmap_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray good = bmpBytes(pattern(20, 10, QImage::Format_RGB32));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pattern(20, 10, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    QByteArray oddHeader = good;
    qToLittleEndian<quint32>(16, oddHeader.data() + 14);
    QByteArray badSignature = good;
    badSignature[1] = 'N';

    QTest::newRow("PNG picture") << png;
    QTest::newRow("text") << QByteArray("Ceci n'est pas une image.\n");
    QTest::newRow("signature altered") << badSignature;
    QTest::newRow("signature only") << QByteArray("BM");
    QTest::newRow("cut in the file header") << good.left(10);
    QTest::newRow("cut in the info header") << good.left(30);
    QTest::newRow("cut before the pixels") << good.left(54);
    QTest::newRow("no known header size") << oddHeader.left(32);
    QTest::newRow("last row cut short") << good.left(good.size() - 5);
    QTest::newRow("half the rows") << good.left(54 + (good.size() - 54) / 2);

    // Sizes that overflow 64 bits once multiplied, and pictures far larger
    // than a note, however few bytes they take.
    QTest::newRow("sides of 2^31 - 1 at 65,535 bits a pixel") << fixture("size-overflows.bmp");
    QTest::newRow("run-length coded, 5,790 pixels a side")
        << fixture("rle8-5790-pixels-a-side.bmp");
    QByteArray wide = fixture("rle8-5790-pixels-a-side.bmp");
    qToLittleEndian<qint32>(4097, wide.data() + 18);
    qToLittleEndian<qint32>(1, wide.data() + 22);
    QTest::newRow("4,097 pixels wide") << wide;
    QByteArray tall = wide;
    qToLittleEndian<qint32>(1, tall.data() + 18);
    qToLittleEndian<qint32>(-4097, tall.data() + 22);
    QTest::newRow("4,097 rows, top-down") << tall;
    QByteArray bigFile = bmpBytes(pattern(2, 2, QImage::Format_RGB32));
    bigFile.append(QByteArray(16 * 1024 * 1024, '\0'));
    QTest::newRow("a file of over 16 MiB") << bigFile;
}

void TestNotePicture::refusesWhatIsNoBitmap()
{
    QFETCH(QByteArray, bytes);
    try {
        loadNotePicture(write(QStringLiteral("bad.bmp"), bytes));
        QFAIL("a file that is no complete bitmap was accepted");
    } catch (const InvalidBitmapError &error) {
        QCOMPARE(error.message(), QStringLiteral("Image bitmap incorrecte"));
    }
}

void TestNotePicture::reportsFilesThatCannotBeOpened()
{
    const QString missing = dir_.filePath(QStringLiteral("absent.bmp"));
    const QString directory = dir_.filePath(QStringLiteral("dossier.bmp"));
    QVERIFY(QDir().mkdir(directory));
    for (const QString &path : {missing, directory}) {
        try {
            loadNotePicture(path);
            QFAIL(qPrintable(path + QStringLiteral(" was opened")));
        } catch (const FileOpenError &error) {
            QCOMPARE(error.message(), QStringLiteral("Impossible d'ouvrir le fichier ") + path);
        }
    }
}

QTEST_GUILESS_MAIN(TestNotePicture)
#include "tst_notepicture.moc"
