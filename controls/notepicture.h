// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Reads a note picture, a Windows bitmap. A 0-byte file gives a null image.
// Throws FileOpenError when the file cannot be opened and InvalidBitmapError
// when it lacks the "BM" signature, is cut short, cannot be decoded, is over
// 4,096 pixels a side, or its file over largestDataFile bytes.
QImage loadNotePicture(const QString &path);

// The same for the bytes of a file already read.
QImage decodeNotePicture(const QByteArray &data);
