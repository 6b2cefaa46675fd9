// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How many white pixels a finished tracing leaves on a board, worked out from
// the fonts beside the program through the core's own reader and placement,
// so that a test of the real program can wait for exactly that many.
#include "core/alphabet.h"
#include "core/fontset.h"
#include "core/letterboard.h"
#include "core/wordplacement.h"

#include <QRect>
#include <QSet>

namespace fixture {

// A capital and its small letter on the letter board, in the isolated form.
inline int letterBoardDots(const FontFiles &fonts, quint8 capital)
{
    QSet<QPoint> dots;
    const QRect board(0, 0, letterboard::width, letterboard::height);
    for (auto [code, x] : {std::pair{capital, letterboard::capitalX},
                           std::pair{alphabet::smallOf(capital), letterboard::smallX}}) {
        // Each letter draws the baseline again first, over the dots already on it.
        dots.removeIf([](QPoint p) {
            return p.y() == letterboard::baselineY && p.x() >= letterboard::baselineLeft &&
                   p.x() < letterboard::baselineRight;
        });
        const auto record = readLetter(fonts.of(alphabet::Form::Isolated), code);
        for (QPoint p : record ? record->dots : QList<QPoint>()) {
            const QPoint on(p.x() + x, p.y() + letterboard::dotYOffset);
            if (board.contains(on))
                dots.insert(on);
        }
    }
    return int(dots.size());
}

// A word on a word board of the given size.
inline int wordBoardDots(const FontFiles &fonts, const QByteArray &word, QSize board)
{
    QSet<QPoint> dots;
    for (const wordplacement::PlacedLetter &letter : wordplacement::placeWord(word, fonts))
        for (QPoint p : letter.dots)
            if (QRect(QPoint(0, 0), board).contains(p))
                dots.insert(p);
    return int(dots.size());
}

} // namespace fixture
