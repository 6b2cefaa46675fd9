// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/alphabet.h"
#include "core/fontset.h"
#include "core/tracer.h"

#include <QByteArray>
#include <QList>
#include <QPoint>

#include <functional>

// Where each character of a word goes on the word board: the pen starts at
// composition::startX, each character is written in the form its place calls
// for, a letter is drawn kerning(code) pixels left of the pen, and the pen
// moves on by composition::advance. The word sheet, the review pages of the
// fonts and the tests all place words through here.
namespace wordplacement {

// The word sheet's state for the composition under way. A composition nested
// in a letter's dots rewrites all four; the outer one goes on from them.
struct WordState
{
    QByteArray &Mot; // the word; a nested composition may leave a shorter one
    quint8 &Lettre;  // the character being written
    qint32 &PosX;    // the pen
    qint32 &Largeur; // advance of the last letter found, kerning included
};

// What a composition asks of the window it writes in.
struct WordSteps
{
    // Before each character: false ends the composition there.
    std::function<bool()> carryOn;
    // Makes current the font of the character at position, which takes that
    // form; called for every character, a space included, before it is written.
    std::function<void(qsizetype position, alphabet::Form form)> useForm;
    // Traces the letter code from the current font with the pen at x, through
    // letterLayout; never called for a space.
    std::function<void(qint32 x, quint8 code)> traceLetter;
};

// How the tracer writes the letter code with the pen at x: dots kerned left
// and composition::dotYOffset down, the record's width plus kerning stored in
// largeur. Nothing else places a letter on the word board.
TracingLayout letterLayout(qint32 x, quint8 code, qint32 &largeur);

// Writes the word from the pen's start. Returns false when carryOn() ended it,
// true when every character was written or the word became shorter than the
// position reached. Errors of the tracing go through unchanged.
bool composeWord(WordState word, const WordSteps &steps);

// One letter of a word, as it lands on the word board.
struct PlacedLetter
{
    qsizetype position = 0;
    quint8 code = 0;
    alphabet::Form form = alphabet::Form::Isolated;
    QList<QPoint> dots; // in pen order, on the board
};

// The letters of a word composed with nothing in between, in the order they
// are written; a character its font lacks and the spaces leave no entry.
QList<PlacedLetter> placeWord(const QByteArray &word, const FontFiles &fonts);

} // namespace wordplacement
