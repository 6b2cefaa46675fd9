// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tracer.h"

// The letter board of the main window: its size, its baseline and where the
// capital and its small letter are traced. Font y 75 falls on the baseline.
namespace letterboard {

inline constexpr int width = 173;
inline constexpr int height = 143;
inline constexpr int baselineY = 100;
inline constexpr int baselineLeft = 5;
inline constexpr int baselineRight = 165; // the end point is not drawn
inline constexpr int capitalX = 10;
inline constexpr int smallX = 100;
inline constexpr int dotYOffset = 25;

// How the tracer writes a letter at x on the board: no kerning, the
// baseline drawn again first.
inline TracingLayout letterLayout(int x)
{
    TracingLayout layout;
    layout.originX = x;
    layout.dotYOffset = dotYOffset;
    layout.drawsBaseline = true;
    return layout;
}

} // namespace letterboard
