// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The word sheet's pictures, drawn in code. Each glyph leaves out the colour of
// its bottom-left pixel when a button shows it.
namespace artwork {

inline constexpr QRgb silver = 0xFFC0C0C0;

QImage sheetIcon();      // 32 x 32, 16 colours
QImage greenLight();     // 16 x 32, the start button
QImage redLight();       // 16 x 32, the stop button
QImage redCross();       // 19 x 19, the end button
QImage backspaceArrow(); // 17 x 11, black on white
QImage tabArrows();      // 23 x 20
QImage capsLock();       // 11 x 11
// 13 x 11: a black outline round an exactly white fill, which the Shift latch
// recolours, on silver.
QImage shiftArrow();
// 396 x 146, light sand at the top to brown at the bottom.
QImage keyboardBackground();

} // namespace artwork
