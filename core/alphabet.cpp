// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/alphabet.h"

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
    return (code >= 32 && code <= 65) || (code >= 90 && code <= 97) ||
           (code >= 123 && code <= 125) || code == 172;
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
    switch (form) {
    case Form::Isolated:
        return "AnimSans.pol";
    case Form::Initial:
        return "AnimSans1.pol";
    case Form::Final:
        return "AnimSans2.pol";
    case Form::Medial:
        return "AnimAvec.pol";
    case Form::Punctuation:
        break;
    }
    return "AnimPonctu.pol";
}

} // namespace alphabet
