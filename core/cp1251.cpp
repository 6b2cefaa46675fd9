// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1251.h"

#include <array>

namespace {

// 0x80 to 0xBF; from 0xC0 on the code page runs in step with U+0410.
constexpr std::array<char16_t, 64> upperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
};

} // namespace

namespace cp1251 {

QChar toUnicode(quint8 byte)
{
    if (byte < 0x80)
        return QChar(byte);
    if (byte >= 0xC0)
        return QChar(char16_t(0x0410 + (byte - 0xC0)));
    return QChar(upperHalf[byte - 0x80]);
}

QString toUnicode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text.append(toUnicode(quint8(byte)));
    return text;
}

std::optional<quint8> fromUnicode(QChar character)
{
    const char16_t unit = character.unicode();
    if (unit < 0x80)
        return quint8(unit);
    if (unit >= 0x0410 && unit <= 0x044F)
        return quint8(0xC0 + (unit - 0x0410));
    for (std::size_t i = 0; i < upperHalf.size(); ++i) {
        if (upperHalf[i] == unit && unit != 0xFFFD)
            return quint8(0x80 + i);
    }
    return std::nullopt;
}

std::optional<QByteArray> fromUnicode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar character : text) {
        const auto byte = fromUnicode(character);
        if (!byte)
            return std::nullopt;
        bytes.append(char(*byte));
    }
    return bytes;
}

} // namespace cp1251
