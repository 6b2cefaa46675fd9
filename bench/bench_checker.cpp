// SPDX-License-Identifier: GPL-3.0-or-later
// What checking a learner's stroke costs, against resampling the same strokes
// alone (what any comparison must do first), measured in the same run: one
// letter's stroke and a 26-letter word, written over the model and beside it.
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/strokechecker.h"
#include "core/strokes.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace strokecheck;

// A hand a little off the model, so that nothing is exactly equal.
StrokeList offBy(const StrokeList &strokes, QPointF shift, double scale)
{
    StrokeList out;
    for (const Stroke &s : strokes) {
        Stroke m;
        for (qsizetype i = 0; i < s.size(); ++i)
            m.append(scale * s[i] + shift + QPointF(double(i % 3) * 0.3, double(i % 2) * 0.3));
        out.append(m);
    }
    return out;
}

template <typename F> double nsPer(int rounds, F &&f)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        f();
    return double(timer.nsecsElapsed()) / rounds;
}

void measure(const char *what, const StrokeList &model, const StrokeList &learner,
             const Options &options, int rounds)
{
    volatile double sink = 0;
    const double baseline = nsPer(rounds, [&] {
        for (qsizetype i = 0; i < model.size(); ++i) {
            const qsizetype n = 6 * qsizetype(length(model[i]) / options.xHeight) + 16;
            sink = sink + double(resample(model[i], n).size() + resample(learner[i], n).size());
        }
    });
    bool passed = false;
    const double check =
        nsPer(rounds, [&] { passed = checkAttempt(model, learner, options).passed(); });
    std::printf("%-34s %3lld strokes, %s: %.1fx resampling alone, %.1f us a stroke\n", what,
                qlonglong(model.size()), passed ? "passes" : "FAILS", check / baseline,
                check / 1000 / double(model.size()));
}

} // namespace

int main()
{
    const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
    const CopybookRuling ruling = copybookRuling(fonts.sans);
    const double h = ruling.baseline - ruling.xHeight;

    const StrokeList a = letterStrokes(fonts.sans, *cp1251::fromUnicode(QChar(u'а')));
    const QByteArray word = *cp1251::fromUnicode(QStringLiteral("переосвидетельствовавшийся"));
    const StrokeList w = wordStrokes(fonts, word);

    for (Placement p : {Placement::InPlace, Placement::Fitted}) {
        const Options options{p, Leniency::Normal, h};
        const bool over = p == Placement::InPlace;
        const QPointF shift = over ? QPointF(1, -1) : QPointF(300, 40);
        const double scale = over ? 1 : 1.3;
        measure(over ? "а, over the model" : "а, beside the model", a, offBy(a, shift, scale),
                options, 2000);
        measure(over ? "26-letter word, over the model" : "26-letter word, beside the model", w,
                offBy(w, shift, scale), options, 50);
    }
    return 0;
}
