// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/composition.h"

namespace composition {

namespace {

constexpr quint8 space = 32;

quint8 at(const QByteArray &word, qsizetype position)
{
    return quint8(word.at(position));
}

} // namespace

bool startsWord(const QByteArray &word, qsizetype position)
{
    if (position == 0)
        return true;
    return position - 1 < word.size() && alphabet::isNonLetter(at(word, position - 1));
}

bool endsWord(const QByteArray &word, qsizetype position, qsizetype length)
{
    // Only a space ends a word: a letter before a comma or a hyphen is not at its end.
    if (position == length - 1)
        return true;
    return position + 1 < word.size() && at(word, position + 1) == space;
}

Form formAt(const QByteArray &word, qsizetype position, qsizetype length)
{
    const bool start = startsWord(word, position);
    const bool end = endsWord(word, position, length);
    const bool nonLetter = position < word.size() && alphabet::isNonLetter(at(word, position));

    // Each step overrides the one before it when its condition holds.
    Form form = Form::Medial;
    if (start)
        form = Form::Initial;
    if (end)
        form = Form::Final;
    if (start && end)
        form = Form::Isolated;
    if (!start && !end)
        form = Form::Medial;
    if (nonLetter)
        form = Form::Punctuation;
    return form;
}

qint32 advance(quint8 code, qint32 largeur)
{
    if (code == space)
        return spaceAdvance;
    // 32-bit arithmetic that wraps, as the tracer's width does: an extreme
    // width gives an extreme pen, never an overflow.
    return qint32(quint32(largeur) - 2u);
}

qint32 movePen(qint32 pen, quint8 code, qint32 largeur)
{
    return qint32(quint32(pen) + quint32(advance(code, largeur)));
}

} // namespace composition
