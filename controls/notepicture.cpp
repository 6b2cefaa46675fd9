// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notepicture.h"

#include "core/boundedread.h"
#include "core/errors.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr qsizetype fileHeaderSize = 14;
constexpr qint64 largestSide = 4096;

quint32 u32(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

qint32 s32(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

quint16 u16(const QByteArray &data, qsizetype offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

// Qt's decoder accepts a bitmap whose pixel rows stop early and fills the
// rest; a note cut short must be refused instead, so the sizes are checked
// against the headers first.
void checkComplete(const QByteArray &data)
{
    if (data.size() < fileHeaderSize + 4)
        throw InvalidBitmapError();
    const quint32 pixelsAt = u32(data, 10);
    const quint32 infoSize = u32(data, fileHeaderSize);
    // Only the old 12-byte header and the 40-byte one and its extensions exist.
    if ((infoSize != 12 && infoSize < 40) || data.size() < fileHeaderSize + qint64(infoSize) ||
        pixelsAt > quint32(data.size()))
        throw InvalidBitmapError();

    qint64 width = 0;
    qint64 height = 0;
    quint16 bitCount = 0;
    quint32 compression = 0;
    if (infoSize == 12) {
        width = u16(data, fileHeaderSize + 4);
        height = u16(data, fileHeaderSize + 6);
        bitCount = u16(data, fileHeaderSize + 10);
    } else {
        width = s32(data, fileHeaderSize + 4);
        height = s32(data, fileHeaderSize + 8);
        bitCount = u16(data, fileHeaderSize + 14);
        compression = u32(data, fileHeaderSize + 16);
    }
    if (width <= 0 || height == 0 || bitCount == 0)
        throw InvalidBitmapError();
    // A note is 309 x 115: a picture far larger, however few bytes it takes
    // (run-length coded), would take a great deal of memory once decoded.
    // 4,096 a side is 16 Mpx at most.
    const qint64 rows = height < 0 ? -height : height;
    if (width > largestSide || rows > largestSide)
        throw InvalidBitmapError();
    // Only these depths exist; with the sides bounded, the sizes below fit in 64 bits.
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        throw InvalidBitmapError();

    constexpr quint32 uncompressed = 0;
    constexpr quint32 bitFields = 3;
    if (compression == uncompressed || compression == bitFields) {
        const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
        const qint64 pixelBytes = rowBytes * rows;
        if (qint64(pixelsAt) + pixelBytes > data.size())
            throw InvalidBitmapError();
    }
}

} // namespace

QImage loadNotePicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileOpenError(path);
    const auto read = readBounded(file);
    if (!read)
        throw InvalidBitmapError();
    return decodeNotePicture(*read);
}

QImage decodeNotePicture(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    if (!data.startsWith("BM"))
        throw InvalidBitmapError();
    checkComplete(data);
    QImage picture = QImage::fromData(data, "BMP");
    if (picture.isNull())
        throw InvalidBitmapError();
    return picture;
}
