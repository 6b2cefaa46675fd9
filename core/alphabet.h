// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>

#include <array>

// The Russian alphabet as Velisk writes it, in Windows-1251 codes: the
// capitals in the letter board's order, the small letter of each, the
// characters that are not letters, the forms a character takes in a word and
// the stroke font that holds each form. Every window, tool and test asks here.
namespace alphabet {

inline constexpr quint8 capitalA = 192;  // А, the first capital
inline constexpr quint8 capitalYa = 223; // Я, the last
inline constexpr quint8 capitalYo = 168; // Ё
inline constexpr quint8 smallYo = 184;   // ё

// The 33 capitals in the alphabet's order, which is the board's: Ё stands
// between Е and Ж although its code comes before А.
inline constexpr std::array<quint8, 33> capitals = {
    capitalA, 193, 194, 195, 196, 197, capitalYo, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
    208,      209, 210, 211, 212, 213, 214,       215, 216, 217, 218, 219, 220, 221, 222, 223};

constexpr bool isCapital(quint8 code)
{
    return code == capitalYo || (code >= capitalA && code <= capitalYa);
}

constexpr bool isSmall(quint8 code)
{
    return code == smallYo || code >= 224;
}

constexpr bool isLetter(quint8 code)
{
    return isCapital(code) || isSmall(code);
}

// ё for Ё, else the code 32 further on. Only for a capital.
constexpr quint8 smallOf(quint8 capital)
{
    return capital == capitalYo ? smallYo : quint8(capital + 32);
}

// Ё for ё, else the code 32 before. Only for a small letter.
constexpr quint8 capitalOf(quint8 small)
{
    return small == smallYo ? capitalYo : quint8(small - 32);
}

// The small letters in the same order as the capitals.
inline constexpr std::array<quint8, 33> smallLetters = [] {
    std::array<quint8, 33> smalls{};
    for (std::size_t i = 0; i < capitals.size(); ++i)
        smalls[i] = smallOf(capitals[i]);
    return smalls;
}();

// The 66 letters by rising code (Ё, ё, А … Я, а … я), the order of a font's records.
QList<quint8> lettersByCode();

// The 54 characters written in the punctuation form, the space among them;
// each also starts the word after it. Both ranges hold Latin letters (A, Z, a);
// eight typographic marks („ … “ – — « » №) stand outside the ranges.
bool isNonLetter(quint8 code);
// The non-letters by rising code, without the space, which is never traced:
// the records of the punctuation font.
QList<quint8> punctuationCodes();

// The form a character takes from its place in a word.
enum class Form
{
    Isolated,
    Initial,
    Final,
    Medial,
    Punctuation
};

inline constexpr std::array<Form, 5> forms = {Form::Isolated, Form::Initial, Form::Final,
                                              Form::Medial, Form::Punctuation};

// The stroke font file that holds a form, e.g. "AnimSans1.pol" for Initial:
// fontRole(form).file (core/fontset.h), for who needs no font.
const char *fontFileName(Form form);

} // namespace alphabet
