// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// Colours are kept as 0x00BBGGRR numbers, blue in the high byte, and turned
// into QColor only where they are drawn.
inline QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace bgr {
inline constexpr quint32 teal = 0x808000;
inline constexpr quint32 white = 0xFFFFFF;
inline constexpr quint32 yellow = 0x00FFFF;
inline constexpr quint32 red = 0x0000FF;
// The main window, and the speed panels not chosen.
inline constexpr quint32 brown = 215937;
// The letter board and its frame.
inline constexpr quint32 letterBoard = 400907;
} // namespace bgr
