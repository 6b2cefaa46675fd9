// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/boundedread.h"

#include <QFile>

std::optional<QByteArray> readBounded(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto bytes = readBounded(file, limit);
    if (!bytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> readBounded(QIODevice &device, qint64 limit)
{
    constexpr qint64 piece = 64 * 1024;
    QByteArray bytes;
    for (;;) {
        const qint64 wanted = std::min(piece, limit + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + wanted);
        const qint64 got = device.read(bytes.data() + before, wanted);
        if (got < 0)
            return std::nullopt;
        bytes.resize(before + got);
        if (bytes.size() > limit)
            return std::nullopt;
        if (got == 0)
            break;
    }
    return bytes;
}
