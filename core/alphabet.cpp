// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/alphabet.h"

#include "core/fontset.h"

#include <algorithm>
#include <iterator>

namespace alphabet {

QList<quint8> lettersByCode()
{
    QList<quint8> codes;
    for (int code = 0; code < 256; ++code)
        if (isLetter(quint8(code)))
            codes.append(quint8(code));
    return codes;
}

bool isNonLetter(quint8 code)
{
    // Beyond the ASCII ranges: the typographer's marks a French or Russian
    // writer types, „ … “ – — « » №, so that they are written and end a word.
    static constexpr quint8 typographic[] = {132, 133, 147, 150, 151, 171, 185, 187};
    return (code >= 32 && code <= 65) || (code >= 90 && code <= 97) ||
           (code >= 123 && code <= 125) || code == 172 ||
           std::find(std::begin(typographic), std::end(typographic), code) != std::end(typographic);
}

QList<quint8> punctuationCodes()
{
    QList<quint8> codes;
    for (int code = 33; code < 256; ++code)
        if (isNonLetter(quint8(code)))
            codes.append(quint8(code));
    return codes;
}

const char *fontFileName(Form form)
{
    return fontRole(form).file;
}

} // namespace alphabet
