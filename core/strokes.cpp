// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/strokes.h"

#include "core/composition.h"
#include "core/kerning.h"
#include "core/tracer.h"

#include <algorithm>
#include <cstdlib>

namespace {

class DotCollector : public TracingWorld
{
public:
    explicit DotCollector(QList<QPoint> &dots) : dots_(dots) {}
    void plot(int x, int y) override { dots_.append(QPoint(x, y)); }
    void pauseThenDispatch(quint32) override {}

private:
    QList<QPoint> &dots_;
};

// Traces with a state of its own: reading a model must never touch the
// windows' tracing state nor wait between dots.
void collect(const StrokeFont &font, quint8 code, const TracingLayout &layout, QList<QPoint> &dots)
{
    quint32 delay = 0;
    qint32 count = 0;
    bool stop = false;
    bool ready = true;
    DotCollector collector(dots);
    traceLetter(font, code, layout, {delay, count, stop, ready}, collector);
}

const StrokeFont &fontOf(const FontFiles &fonts, composition::Form form)
{
    switch (form) {
    case composition::Form::Isolated:
        return fonts.sans;
    case composition::Form::Initial:
        return fonts.sans1;
    case composition::Form::Final:
        return fonts.sans2;
    case composition::Form::Medial:
        return fonts.avec;
    case composition::Form::Punctuation:
        break;
    }
    return fonts.ponctu;
}

bool neighbours(QPoint a, QPoint b)
{
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

double median(QList<double> values, double empty)
{
    if (values.isEmpty())
        return empty;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

constexpr quint8 capitalA = 192;
constexpr quint8 smallA = 224;
constexpr int lettersPerCase = 32;
constexpr quint8 capitalYo = 168;
constexpr quint8 smallYo = 184;

// The drift of every long downstroke of the small letters, measured over its
// middle three fifths so that the turns at its ends do not count.
QList<double> stemSlopes(const StrokeFont &font, double minimumDescent)
{
    QList<double> slopes;
    for (int c = smallA; c < smallA + lettersPerCase; ++c) {
        for (const Stroke &stroke : letterStrokes(font, quint8(c))) {
            qsizetype start = 0;
            while (start < stroke.size()) {
                qsizetype end = start;
                while (end + 1 < stroke.size() && stroke[end + 1].y() >= stroke[end].y())
                    ++end;
                const qsizetype length = end - start + 1;
                if (stroke[end].y() - stroke[start].y() >= minimumDescent) {
                    const QPointF top = stroke[start + length / 5];
                    const QPointF bottom = stroke[end - length / 5];
                    if (bottom.y() > top.y())
                        slopes.append((top.x() - bottom.x()) / (bottom.y() - top.y()));
                }
                start = end + 1;
            }
        }
    }
    return slopes;
}

} // namespace

QList<QPoint> letterDots(const StrokeFont &font, quint8 code)
{
    QList<QPoint> dots;
    collect(font, code, TracingLayout(), dots);
    return dots;
}

QList<QPoint> wordDots(const FontFiles &fonts, const QByteArray &word)
{
    QList<QPoint> dots;
    qint32 pen = 0;
    qint32 width = 0; // kept from the last letter found, as the word board keeps it
    const qsizetype length = word.size();
    for (qsizetype i = 0; i < length; ++i) {
        const auto code = quint8(word.at(i));
        if (code != ' ') {
            TracingLayout layout;
            layout.originX = pen;
            layout.kerning = kerning(code);
            layout.advanceWidth = &width;
            collect(fontOf(fonts, composition::formAt(word, i, length)), code, layout, dots);
        }
        pen += composition::advance(code, width);
    }
    return dots;
}

StrokeList strokesOf(const QList<QPoint> &dots)
{
    StrokeList strokes;
    for (qsizetype i = 0; i < dots.size(); ++i) {
        if (i == 0 || !neighbours(dots[i - 1], dots[i]))
            strokes.append(Stroke());
        strokes.last().append(QPointF(dots[i]));
    }
    return strokes;
}

CopybookRuling copybookRuling(const StrokeFont &isolated)
{
    QList<double> smallTops, capitalTops, tails;
    auto extent = [&](quint8 code, QList<double> &into, bool top) {
        const QList<QPoint> dots = letterDots(isolated, code);
        if (dots.isEmpty())
            return;
        const auto [low, high] = std::minmax_element(
            dots.begin(), dots.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
        into.append(top ? low->y() : high->y());
    };
    for (int i = 0; i < lettersPerCase; ++i) {
        extent(quint8(smallA + i), smallTops, true);
        extent(quint8(capitalA + i), capitalTops, true);
    }
    extent(smallYo, smallTops, true);
    extent(capitalYo, capitalTops, true);
    // д, з, р, у: the letters whose tails reach the descender line in every hand.
    for (const quint8 code : {quint8(228), quint8(231), quint8(240), quint8(243)})
        extent(code, tails, false);

    CopybookRuling ruling;
    ruling.xHeight = median(smallTops, ruling.baseline);
    ruling.capital = median(capitalTops, ruling.baseline);
    ruling.descender = median(tails, ruling.baseline);
    // A stem spans most of the x-height; shorter descents are curves.
    ruling.slant = median(stemSlopes(isolated, (ruling.baseline - ruling.xHeight) / 2), 0);
    return ruling;
}
