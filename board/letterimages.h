// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <array>

// One disc of the two rows of capitals along the bottom of the main window.
// The image is named "_" + code and shows the picture ":/art/disc_<code>.png".
struct LetterImage
{
    quint8 code; // Windows-1251 code of the capital
    int left;
    int top;
};

inline constexpr int letterImageWidth = 36;
inline constexpr int letterImageHeight = 31;

// In the window's order, which is the alphabet's: Ё stands between Е and Ж.
inline constexpr std::array<LetterImage, 33> letterImages{{
    {192, 9, 362},   {193, 45, 362},  {194, 81, 362},  {195, 117, 362}, {196, 154, 362},
    {197, 190, 362}, {168, 226, 362}, {198, 262, 362}, {199, 298, 362}, {200, 334, 362},
    {201, 370, 362}, {202, 406, 362}, {203, 443, 362}, {204, 479, 362}, {205, 515, 362},
    {206, 551, 362}, {207, 587, 362}, {208, 25, 400},  {209, 61, 400},  {210, 98, 400},
    {211, 134, 400}, {212, 171, 400}, {213, 207, 400}, {214, 243, 400}, {215, 280, 400},
    {216, 316, 400}, {217, 353, 400}, {218, 389, 400}, {219, 425, 400}, {220, 462, 400},
    {221, 498, 400}, {222, 535, 400}, {223, 571, 400},
}};

// The small letter traced after a capital: ё for Ё, else the code plus 32.
constexpr quint8 smallLetter(quint8 capital)
{
    return capital == 168 ? 184 : quint8(capital + 32);
}
