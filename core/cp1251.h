// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Windows-1251, the 8-bit text of the fonts, the word sheet and the letter codes.
namespace cp1251 {

// The character of a byte; 0x98, which the code page leaves unassigned, is U+FFFD.
QChar toUnicode(quint8 byte);
QString toUnicode(const QByteArray &bytes);

// The byte of a character, or nothing when Windows-1251 cannot hold it.
std::optional<quint8> fromUnicode(QChar character);

// The bytes of a text, or nothing when one of its characters has no byte.
std::optional<QByteArray> fromUnicode(const QString &text);

} // namespace cp1251
