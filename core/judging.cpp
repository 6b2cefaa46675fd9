// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/judging.h"

#include "core/alphabet.h"
#include "core/cp1251.h"

#include <utility>

namespace judging {

namespace {

// Letters whose shapes differ by a stroke's end, a tail, a mark or a bowl,
// both ways.
const std::pair<const char16_t *, const char16_t *> pairs[] = {
    {u"е", u"с"}, {u"и", u"п"}, {u"и", u"н"}, {u"н", u"п"}, {u"п", u"к"}, {u"ш", u"щ"},
    {u"т", u"ш"}, {u"л", u"м"}, {u"б", u"в"}, {u"у", u"д"}, {u"о", u"а"}, {u"з", u"э"},
    {u"ц", u"ч"}, {u"ь", u"ъ"}, {u"е", u"ё"}, {u"и", u"й"}, {u"ц", u"щ"}, {u"Ц", u"Ч"},
    {u"Я", u"Л"}, {u"Ш", u"Щ"}, {u"Ь", u"Ъ"}, {u"Е", u"Ё"}, {u"И", u"Й"}, {u"Ц", u"Щ"},
    {u"Л", u"М"}, {u"и", u"ц"}, {u"И", u"Ц"}};

quint8 code(const char16_t *letter)
{
    return *cp1251::fromUnicode(QChar(letter[0]));
}

QList<quint8> partners(quint8 letter)
{
    QList<quint8> found;
    const auto look = [&](const auto &table) {
        for (const auto &[a, b] : table) {
            if (code(a) == letter)
                found.append(code(b));
            if (code(b) == letter)
                found.append(code(a));
        }
    };
    look(pairs);
    return found;
}

} // namespace

QList<quint8> confusablesOf(quint8 letter)
{
    return partners(letter);
}

double heightOf(const CopybookRuling &ruling, quint8 letter)
{
    return alphabet::isCapital(letter) ? ruling.baseline - ruling.capital
                                       : ruling.baseline - ruling.xHeight;
}

QList<strokecheck::Rival> rivalsOf(const StrokeFont &isolated, quint8 letter)
{
    QList<strokecheck::Rival> rivals;
    for (quint8 other : confusablesOf(letter)) {
        StrokeList strokes = letterStrokes(isolated, other);
        if (!strokes.isEmpty())
            rivals.append({QString(cp1251::toUnicode(other)), std::move(strokes)});
    }
    return rivals;
}

QList<strokecheck::Rival> rivalsOfWord(const FontFiles &fonts, const QByteArray &word)
{
    QList<strokecheck::Rival> rivals;
    for (qsizetype i = 0; i < word.size(); ++i)
        for (quint8 other : partners(quint8(word[i]))) {
            QByteArray changed = word;
            changed[i] = char(other);
            rivals.append({QString(cp1251::toUnicode(other)), wordStrokes(fonts, changed)});
        }
    return rivals;
}

strokecheck::Options letterOptions(const StrokeFont &isolated, const CopybookRuling &ruling,
                                   quint8 letter, strokecheck::Placement placement,
                                   strokecheck::Leniency leniency)
{
    strokecheck::Options options{placement, leniency, ruling.baseline - ruling.xHeight};
    options.height = heightOf(ruling, letter);
    options.rivals = rivalsOf(isolated, letter);
    return options;
}

strokecheck::Options wordOptions(const FontFiles &fonts, const CopybookRuling &ruling,
                                 const QByteArray &word, strokecheck::Placement placement,
                                 strokecheck::Leniency leniency)
{
    strokecheck::Options options{placement, leniency, ruling.baseline - ruling.xHeight};
    options.rivals = rivalsOfWord(fonts, word);
    options.letters = letteredWordStrokes(fonts, word).letters;
    return options;
}

} // namespace judging
