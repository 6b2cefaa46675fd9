// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one pixel counter of the tests, and the colours they look for by name.
// Colours of the program's surfaces are 0x00BBGGRR numbers, blue high.
#include <QImage>
#include <QRect>

namespace fixture {

namespace bgrColour {
inline constexpr quint32 white = 0xFFFFFF;
inline constexpr quint32 teal = 0x808000;          // the boards' baselines
inline constexpr quint32 wordBoardGreen = 1326337; // red 1, green 61, blue 20
inline constexpr quint32 letterBoardGreen = 400907;
inline constexpr quint32 windowBrown = 215937;
} // namespace bgrColour

// The pixels of one colour in an area of a picture.
inline int countPixels(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The pixels of one colour on a surface that reads its pixels as 0x00BBGGRR.
template <typename Surface> int countPixels(const Surface &surface, quint32 bgr)
{
    int n = 0;
    for (int y = 0; y < surface.image().height(); ++y)
        for (int x = 0; x < surface.image().width(); ++x)
            n += surface.pixel(x, y) == bgr ? 1 : 0;
    return n;
}

} // namespace fixture
