// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wordplacement.h"

#include "core/composition.h"
#include "core/kerning.h"

namespace wordplacement {

TracingLayout letterLayout(qint32 x, quint8 code, qint32 &largeur)
{
    TracingLayout layout;
    layout.originX = x;
    layout.dotYOffset = composition::dotYOffset;
    layout.kerning = kerning(code);
    // The layout keeps a pointer, so largeur must outlive every tracing made with it.
    layout.advanceWidth = &largeur;
    return layout;
}

bool composeWord(WordState word, const WordSteps &steps)
{
    word.PosX = composition::startX;
    // Fixed at the start: a word that grows meanwhile is written only up to this count. An empty
    // word calls no step and returns true.
    const qsizetype length = word.Mot.size();
    for (qsizetype i = 0; i < length; ++i) {
        if (!steps.carryOn())
            return false;
        // A composition started meanwhile may have left a shorter word: this one is over.
        if (i >= word.Mot.size())
            break;
        word.Lettre = quint8(word.Mot.at(i));
        steps.useForm(i, composition::formAt(word.Mot, i, length));
        // A space, or a letter its font lacks, leaves Largeur alone, so movePen is then given the
        // advance of the last letter found.
        if (word.Lettre != ' ')
            steps.traceLetter(word.PosX, word.Lettre);
        // The character and the pen as a nested composition may have left them.
        word.PosX = composition::movePen(word.PosX, word.Lettre, word.Largeur);
    }
    return true;
}

QList<PlacedLetter> placeWord(const QByteArray &word, const FontFiles &fonts)
{
    QByteArray mot = word;
    quint8 lettre = 0;
    qint32 posX = 0;
    qint32 largeur = 0;
    QList<PlacedLetter> letters;
    StrokeFont current;
    PlacedLetter next;
    WordSteps steps;
    steps.carryOn = [] { return true; };
    // Runs before traceLetter for the same character, which relies on current and next being set
    // here. The fresh next also drops the previous letter's dots.
    steps.useForm = [&](qsizetype position, alphabet::Form form) {
        current = fonts.of(form);
        next = {position, quint8(mot.at(position)), form, {}};
    };
    steps.traceLetter = [&](qint32 x, quint8 code) {
        auto dots = tracedDots(current, code, letterLayout(x, code, largeur));
        // Only a missing letter is left out; one whose record has no dots still gets an entry.
        if (!dots)
            return;
        next.dots = std::move(*dots);
        letters.append(next);
    };
    composeWord({mot, lettre, posX, largeur}, steps);
    return letters;
}

} // namespace wordplacement
