// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

// The data files Velisk reads are small; a file far larger than any of them
// is not one of them. 16 MiB is over a hundred times the largest real one.
inline constexpr qint64 largestDataFile = 16 * 1024 * 1024;

// Reads a whole file, at most limit bytes of it. Nothing when it cannot be
// opened or read, or holds more than limit bytes. The size the file system
// reports is never trusted: /proc files report none and never end.
std::optional<QByteArray> readBounded(const QString &path, qint64 limit = largestDataFile);

// The same from a device already open for reading.
std::optional<QByteArray> readBounded(QIODevice &device, qint64 limit = largestDataFile);
