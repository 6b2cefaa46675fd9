// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontset.h"
#include "core/strokechecker.h"

#include <QByteArray>

// What the stroke checker is told about the letter or word it judges: the
// height its limits are measured in, and the letters a learner mixes it up
// with, so that a confusable letter is named and never passes.
namespace judging {

// The letters taken for this one, in Windows-1251 codes.
QList<quint8> confusablesOf(quint8 letter);

// A capital is judged in capital heights, everything else in x-heights.
double heightOf(const CopybookRuling &ruling, quint8 letter);

QList<strokecheck::Rival> rivalsOf(const StrokeFont &isolated, quint8 letter);

// The word with one of its letters written as a letter it is taken for.
QList<strokecheck::Rival> rivalsOfWord(const FontFiles &fonts, const QByteArray &word);

strokecheck::Options letterOptions(const StrokeFont &isolated, const CopybookRuling &ruling,
                                   quint8 letter, strokecheck::Placement placement,
                                   strokecheck::Leniency leniency);
strokecheck::Options wordOptions(const FontFiles &fonts, const CopybookRuling &ruling,
                                 const QByteArray &word, strokecheck::Placement placement,
                                 strokecheck::Leniency leniency);

} // namespace judging
