// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/alphabet.h"

#include <QByteArray>
#include <QtGlobal>

// The decisions of a word's composition that need no window: which characters
// are letters, where words start and end, which form a letter takes and how
// far the pen moves. Positions count from 0 here.
namespace composition {

inline constexpr int startX = 10;
inline constexpr int spaceAdvance = 15;
inline constexpr quint32 boardColor = 1326337;
inline constexpr int baselineY = 85;
inline constexpr int baselineMargin = 2;
inline constexpr int dotYOffset = 10;

// A word of a composition may have been replaced by a shorter one meanwhile (a
// nested composition), so each test is told the length the composition started
// with and never reads outside the word.
bool startsWord(const QByteArray &word, qsizetype position);
bool endsWord(const QByteArray &word, qsizetype position, qsizetype length);

using alphabet::Form;

Form formAt(const QByteArray &word, qsizetype position, qsizetype length);

// How far the pen moves after a character: largeur is the advance of the last
// letter whose record was found, kerning included.
qint32 advance(quint8 code, qint32 largeur);

// The pen after a character: pen plus its advance, wrapping as 32-bit values do.
qint32 movePen(qint32 pen, quint8 code, qint32 largeur);

} // namespace composition
