// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/storedpicture.h"

#include <QResource>

#include <cstring>

namespace {

constexpr quint32 magic = 0x50524c56u;
constexpr qsizetype headerBytes = 16;
// The largest side QImage takes.
constexpr qint64 largestSide = 32767;

} // namespace

QImage storedPicture(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const auto *bytes = resource.data();
    const qint64 size = resource.size();
    if (!bytes || size < headerBytes)
        return {};
    quint32 header[4];
    std::memcpy(header, bytes, sizeof header);
    const qint64 width = header[1];
    const qint64 height = header[2];
    if (header[0] != magic || width == 0 || height == 0 || width > largestSide ||
        height > largestSide || size != headerBytes + width * height * 4)
        return {};
    const uchar *pixels = bytes + headerBytes;
    // Rows read in place need 32-bit alignment; the resource compiler gives
    // no promise of it, so a picture that lands elsewhere is copied.
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0)
        return QImage(pixels, int(width), int(height), int(width * 4), QImage::Format_ARGB32);
    QImage copy(int(width), int(height), QImage::Format_ARGB32);
    for (int y = 0; y < copy.height(); ++y)
        std::memcpy(copy.scanLine(y), pixels + y * width * 4, size_t(width * 4));
    return copy;
}
