// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The copybook's colours, on screen and on paper alike.
namespace palette {

inline const QColor paper{0xFF, 0xFF, 0xFF};
inline const QColor rulingBlue{0x9E, 0xC5, 0xE8};  // the four ruled lines
inline const QColor guideBlue{0xD6, 0xE6, 0xF5};   // the slant guides, paler
inline const QColor ink{0x1A, 0x1A, 0x1A};         // the model and the learner's pen
inline const QColor startMark{0xFF, 0x8F, 0x00};   // start dots, arrows, hints
inline const QColor faintModel{0xC8, 0xC8, 0xC8};  // the model traced over on screen
inline const QColor tracingGrey{0x80, 0x80, 0x80}; // the dots traced over on paper, seen at 4 mm
inline const QColor accepted{0x1B, 0x5E, 0x20}; // dark and light: told apart without colour vision
inline const QColor rejected{0xE5, 0x73, 0x73};

} // namespace palette
