// SPDX-License-Identifier: GPL-3.0-or-later
// What checking one stroke costs at pen-up, right or wrong, at every level:
// each stroke of a letter and of a 26-letter word written by the hand model,
// good and wrong (the word with one letter changed, a stroke run backwards),
// over the model and beside it, at every leniency, with the letters it may be
// taken for. Each check's median and 99th percentile, and the 99th percentile
// against the floor of resampling the longest stroke alone, which any
// comparison of it must do first.
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/judging.h"
#include "core/strokechecker.h"
#include "core/strokes.h"
#include "support/handmodel.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace strokecheck;

struct Spread
{
    double median = 0, p99 = 0;
};

Spread spreadOf(QList<double> ns)
{
    std::sort(ns.begin(), ns.end());
    if (ns.isEmpty())
        return {};
    return {ns[ns.size() / 2], ns[qsizetype(0.99 * double(ns.size() - 1))]};
}

// Each stroke of the attempt checked as the copybook checks it at pen-up,
// the strokes before it that matched taking part; a failed one is taken back.
QList<double> strokeTimes(const StrokeList &model, const StrokeList &attempt,
                          const Options &options, int rounds)
{
    QList<double> ns;
    for (int r = 0; r < rounds; ++r) {
        StrokeList accepted;
        for (const Stroke &stroke : attempt) {
            QElapsedTimer timer;
            timer.start();
            const Verdict v = checkStroke(model, accepted, stroke, options);
            ns.append(double(timer.nsecsElapsed()));
            if (v.passed())
                accepted.append(stroke);
        }
    }
    return ns;
}

// The floor: resampling the longest of the model's strokes and the learner's
// stroke beside it, as the checker resamples them, which any comparison of
// that stroke must do first.
double floorNs(const StrokeList &model, const StrokeList &attempt, double xHeight)
{
    volatile double sink = 0;
    qsizetype longest = 0;
    for (qsizetype i = 0; i < std::min(model.size(), attempt.size()); ++i)
        if (length(model[i]) > length(model[longest]))
            longest = i;
    QList<double> ns;
    for (int r = 0; r < 50; ++r) {
        QElapsedTimer timer;
        timer.start();
        const qsizetype n = 6 * qsizetype(length(model[longest]) / xHeight) + 16;
        sink = sink +
               double(resample(model[longest], n).size() + resample(attempt[longest], n).size());
        ns.append(double(timer.nsecsElapsed()));
    }
    return std::max(spreadOf(ns).median, 1.0);
}

StrokeList reversedLongest(StrokeList strokes)
{
    auto longest =
        std::max_element(strokes.begin(), strokes.end(),
                         [](const Stroke &a, const Stroke &b) { return length(a) < length(b); });
    std::reverse(longest->begin(), longest->end());
    return strokes;
}

} // namespace

int main()
{
    const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
    const CopybookRuling ruling = copybookRuling(fonts.sans);
    const double h = ruling.baseline - ruling.xHeight;
    const handmodel::Page page = handmodel::pageOf(ruling);
    QRandomGenerator random(26);

    const QByteArray word = *cp1251::fromUnicode(QStringLiteral("переосвидетельствовавшийся"));
    const QByteArray wrongWord = *cp1251::fromUnicode(QStringLiteral("переосвидетельствовавщийся"));
    const quint8 zhe = *cp1251::fromUnicode(QChar(u'ж'));
    const StrokeList w = wordStrokes(fonts, word), wrongW = wordStrokes(fonts, wrongWord);
    const StrokeList letter = letterStrokes(fonts.sans, zhe);

    std::printf("%-44s %-9s %9s %9s %8s %8s\n", "strokes", "leniency", "median", "p99", "x floor",
                "p99 ms");
    const char *names[] = {"Indulgent", "Normal", "Exigeant"};
    double worst = 0;
    for (Placement p : {Placement::InPlace, Placement::Fitted}) {
        const handmodel::Where where =
            p == Placement::InPlace ? handmodel::Where::Over : handmodel::Where::Beside;
        const char *at = p == Placement::InPlace ? "over" : "beside";
        const handmodel::Hand hand = handmodel::ordinary();
        const StrokeList goodWord = handmodel::write(w, hand, where, page, random);
        const StrokeList cases[][2] = {
            {letter, handmodel::write(letter, hand, where, page, random)},
            {letter, reversedLongest(handmodel::write(letter, hand, where, page, random))},
            {w, goodWord},
            {w, handmodel::write(wrongW, hand, where, page, random)},
            {w, reversedLongest(goodWord)},
        };
        const char *what[] = {"ж, good", "ж, a stroke backwards", "26-letter word, good",
                              "26-letter word, one letter wrong", "26-letter word, line backwards"};
        for (int c = 0; c < 5; ++c) {
            const StrokeList &model = cases[c][0], &attempt = cases[c][1];
            const double floor = floorNs(model, attempt, h);
            for (int l = 0; l < 3; ++l) {
                const Options options =
                    model.size() == letter.size() && &model == &cases[c][0] && c < 2
                        ? judging::letterOptions(fonts.sans, ruling, zhe, p, Leniency(l))
                        : judging::wordOptions(fonts, ruling, word, p, Leniency(l));
                const Spread s = spreadOf(strokeTimes(model, attempt, options, c < 2 ? 200 : 20));
                worst = std::max(worst, s.p99);
                std::printf("%-44s %-9s %7.0f us %7.0f us %7.1fx %8.2f\n",
                            qPrintable(QString("%1, %2").arg(what[c], at)), names[l],
                            s.median / 1000, s.p99 / 1000, s.p99 / floor, s.p99 / 1e6);
            }
        }
    }
    std::printf("slowest stroke check at the 99th percentile: %.2f ms (a quarter of a frame: "
                "4 ms)\n",
                worst / 1e6);
    return 0;
}
