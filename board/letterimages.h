// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/alphabet.h"

#include <array>

// Where the disc of each capital stands, in two rows along the bottom of the
// main window: letterImages[i] is alphabet::capitals[i]. The image is named
// "_" + code and shows the picture ":/art/disc_<code>.argb".
struct LetterImage
{
    int left;
    int top;
};

inline constexpr int letterImageWidth = 36;
inline constexpr int letterImageHeight = 31;

inline constexpr std::array<LetterImage, alphabet::capitals.size()> letterImages{{
    {9, 362},   {45, 362},  {81, 362},  {117, 362}, {154, 362}, {190, 362}, {226, 362},
    {262, 362}, {298, 362}, {334, 362}, {370, 362}, {406, 362}, {443, 362}, {479, 362},
    {515, 362}, {551, 362}, {587, 362}, {25, 400},  {61, 400},  {98, 400},  {134, 400},
    {171, 400}, {207, 400}, {243, 400}, {280, 400}, {316, 400}, {353, 400}, {389, 400},
    {425, 400}, {462, 400}, {498, 400}, {535, 400}, {571, 400},
}};
