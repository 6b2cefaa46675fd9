// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numbers.h"

#include "core/errors.h"

namespace {

// Reads a number's text in one pass from left to right: spaces, sign, hexadecimal prefix, then
// digits gathered into an unsigned magnitude, with the sign applied last. A character that does
// not fit its place ends the pass with an exception carrying the whole text.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

qint32 parseInteger(QByteArrayView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hexadecimal = false;
    if (i < n && text[i] == '$') {
        hexadecimal = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hexadecimal = true;
        i += 2;
    }

    if (i == n)
        throw ConversionError(text.toByteArray());

    quint64 magnitude = 0;
    // Decimal negatives reach one further: "-2147483648" passes, "2147483648" throws.
    const quint64 limit = hexadecimal ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < n; ++i) {
        const int digit = hexadecimal ? hexDigit(text[i])
                                      : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            throw ConversionError(text.toByteArray());
        magnitude = magnitude * (hexadecimal ? 16 : 10) + quint64(digit);
        // Tested at each digit, so the next multiplication cannot overflow 64 bits, however long
        // the text.
        if (magnitude > limit)
            throw ConversionError(text.toByteArray());
    }

    const auto bits = quint32(magnitude);
    // Negated while unsigned, which wraps: "-$1" and "$FFFFFFFF" both give -1.
    return negative ? qint32(0u - bits) : qint32(bits);
}
