// SPDX-License-Identifier: GPL-3.0-or-later
// The stroke checker against the real isolated letters: the model's own
// strokes, a learner's shaky hand, and the faults a learner makes.
#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/judging.h"
#include "core/strokechecker.h"
#include "core/strokefont.h"
#include "core/strokes.h"

#include <QLineF>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <functional>

using namespace strokecheck;

Q_DECLARE_METATYPE(strokecheck::Placement)
Q_DECLARE_METATYPE(strokecheck::Fault)
Q_DECLARE_METATYPE(strokecheck::Leniency)

namespace {

quint8 code(const QString &letter)
{
    return *cp1251::fromUnicode(letter.at(0));
}

QList<quint8> allLetters()
{
    QList<quint8> codes(alphabet::capitals.begin(), alphabet::capitals.end());
    codes.append(QList<quint8>(alphabet::smallLetters.begin(), alphabet::smallLetters.end()));
    return codes;
}

const StrokeFont &isolated()
{
    static const StrokeFont font =
        StrokeFont::load(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/AnimSans.pol"));
    return font;
}

const CopybookRuling ruling = copybookRuling(isolated());
const double xHeight = ruling.baseline - ruling.xHeight;
const double baselineY = ruling.baseline;

StrokeList modelOf(quint8 letter)
{
    return letterStrokes(isolated(), letter);
}

StrokeList mapped(const StrokeList &strokes, const std::function<QPointF(QPointF)> &t)
{
    StrokeList out;
    for (const Stroke &s : strokes) {
        Stroke m;
        for (QPointF p : s)
            m.append(t(p));
        out.append(m);
    }
    return out;
}

// A learner's hand: the letter leant a little more or less, a point every
// fifth of an x-height as a pointer gives them, and each point off by a random
// walk of about 0.05 h a step that is pulled back a fifth of the way towards
// the line, so that a long stroke wavers without drifting away.
StrokeList shaky(const StrokeList &strokes, QRandomGenerator &random)
{
    const double lean = (random.generateDouble() * 2 - 1) * qDegreesToRadians(5.0);
    const auto slant = [lean](QPointF p) {
        return QPointF(p.x() + std::tan(lean) * (baselineY - p.y()), p.y());
    };
    const auto normal = [&random] {
        // Sum of uniforms, near enough to a normal law for a hand.
        double sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += random.generateDouble();
        return sum - 6;
    };
    StrokeList out;
    for (const Stroke &s : mapped(strokes, slant)) {
        QPointF offset;
        Stroke m;
        for (QPointF p : resample(s, 2 + qsizetype(length(s) / (0.2 * xHeight)))) {
            offset = 0.8 * offset + 0.05 * xHeight * QPointF(normal(), normal());
            m.append(p + offset);
        }
        out.append(m);
    }
    return out;
}

// Written in the empty cell, at another size and place.
StrokeList elsewhere(const StrokeList &strokes, double scale, QPointF move)
{
    return mapped(strokes, [=](QPointF p) { return scale * p + move; });
}

StrokeList reversedAt(StrokeList strokes, qsizetype i)
{
    std::reverse(strokes[i].begin(), strokes[i].end());
    return strokes;
}

// Started at the point of the letter furthest from the stroke's start, the
// pen coming from there to where the stroke begins.
StrokeList startedAtOtherEnd(StrokeList strokes, qsizetype i)
{
    const QPointF start = strokes[i].first();
    QPointF far = start;
    for (const Stroke &s : strokes)
        for (QPointF p : s)
            if (QLineF(p, start).length() > QLineF(far, start).length())
                far = p;
    Stroke lead;
    const int steps = int(QLineF(far, start).length());
    for (int k = 0; k < steps; ++k)
        lead.append(far + (start - far) * (double(k) / steps));
    strokes[i] = lead + strokes[i];
    return strokes;
}

StrokeList firstPartOf(StrokeList strokes, qsizetype i, double part)
{
    const double keep = length(strokes[i]) * part;
    Stroke cut{strokes[i].first()};
    for (qsizetype k = 1; k < strokes[i].size() && length(cut) < keep; ++k)
        cut.append(strokes[i][k]);
    strokes[i] = cut;
    return strokes;
}

StrokeList swapped(StrokeList strokes, qsizetype i, qsizetype j)
{
    strokes.swapItemsAt(i, j);
    return strokes;
}

// Only a stroke longer than the x-height has a direction and an end that a
// teacher would look at: the dots of ё and the breve of й are marks.
bool hasDirection(const Stroke &stroke)
{
    return length(stroke) > xHeight;
}

Options options(Placement placement, Leniency leniency = Leniency::Normal)
{
    return {placement, leniency, xHeight};
}

const QList<QPair<QString, QString>> confusables = {
    {"е", "с"}, {"и", "п"}, {"и", "н"}, {"н", "п"}, {"п", "к"}, {"ш", "щ"}, {"т", "ш"}, {"л", "м"},
    {"б", "в"}, {"у", "д"}, {"о", "а"}, {"з", "э"}, {"ц", "ч"}, {"Ц", "Ч"}, {"Я", "Л"}, {"ь", "ъ"},
};

QString faultName(Fault f)
{
    static const char *names[] = {"none",       "start",     "backwards", "shape",
                                  "too small",  "too large", "later",     "missing",
                                  "looks like", "scribble",  "dot"};
    return names[int(f)];
}

QString describe(const Attempt &a)
{
    QStringList parts;
    for (const Verdict &v : a.verdicts)
        parts << QString("%1 against %2 (start %3 end %4 shape %5 mean %9 back %6 length %7 "
                         "size %8)")
                     .arg(faultName(v.fault))
                     .arg(v.modelStroke)
                     .arg(v.measures.start, 0, 'f', 2)
                     .arg(v.measures.end, 0, 'f', 2)
                     .arg(v.measures.shape, 0, 'f', 2)
                     .arg(v.measures.reversedShape, 0, 'f', 2)
                     .arg(v.measures.lengthRatio, 0, 'f', 2)
                     .arg(v.measures.size, 0, 'f', 2)
                     .arg(v.measures.meanShape, 0, 'f', 2);
    return parts.join("; ");
}

} // namespace

class TestStrokeChecker : public QObject
{
    Q_OBJECT

private slots:
    void resampling_data();
    void resampling();
    void letters_data();
    void letters();
    void confusable_data();
    void confusable();
    void rates();
    void extraAndMergedStrokes();
    void clicksAndScribbles_data();
    void clicksAndScribbles();
    void ownHeight();
    void placeOverModel_data();
    void placeOverModel();
    void word_data();
    void word();
    void wordsTellLettersApart_data();
    void wordsTellLettersApart();
};

void TestStrokeChecker::resampling_data()
{
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<int>("count");
    QTest::addColumn<Stroke>("expected");
    QTest::newRow("uneven dots") << Stroke{{0, 0}, {1, 0}, {10, 0}} << 3
                                 << Stroke{{0, 0}, {5, 0}, {10, 0}};
    QTest::newRow("round a corner")
        << Stroke{{0, 0}, {4, 0}, {4, 4}} << 5 << Stroke{{0, 0}, {2, 0}, {4, 0}, {4, 2}, {4, 4}};
    QTest::newRow("repeated dots")
        << Stroke{{0, 0}, {0, 0}, {0, 6}, {0, 6}} << 4 << Stroke{{0, 0}, {0, 2}, {0, 4}, {0, 6}};
    QTest::newRow("a dot") << Stroke{{3, 3}} << 2 << Stroke{{3, 3}, {3, 3}};
}

void TestStrokeChecker::resampling()
{
    QFETCH(Stroke, stroke);
    QFETCH(int, count);
    QFETCH(Stroke, expected);
    const Stroke points = resample(stroke, count);
    QCOMPARE(points.size(), expected.size());
    for (qsizetype i = 0; i < points.size(); ++i)
        QVERIFY2(
            QLineF(points[i], expected[i]).length() < 1e-9,
            qPrintable(QString("point %1 at %2,%3").arg(i).arg(points[i].x()).arg(points[i].y())));
}

void TestStrokeChecker::letters_data()
{
    QTest::addColumn<quint8>("letter");
    QTest::addColumn<Placement>("placement");
    for (quint8 c : allLetters()) {
        const QByteArray name = QString(cp1251::toUnicode(c)).toUtf8();
        QTest::newRow(name + " over the model") << c << Placement::InPlace;
        QTest::newRow(name + " in its own cell") << c << Placement::Fitted;
    }
}

void TestStrokeChecker::letters()
{
    QFETCH(quint8, letter);
    QFETCH(Placement, placement);
    const StrokeList model = modelOf(letter);
    QVERIFY(!model.isEmpty());
    const Options normal = options(placement);

    for (Leniency l : {Leniency::Indulgent, Leniency::Normal, Leniency::Exigeant}) {
        const Attempt own = checkAttempt(model, model, options(placement, l));
        QVERIFY2(own.passed(), qPrintable(describe(own)));
        for (const Verdict &v : own.verdicts)
            QCOMPARE(v.measures.shape, 0.0);
    }

    for (qsizetype i = 0; i < model.size(); ++i) {
        const QByteArray which = QByteArray::number(i);
        if (hasDirection(model[i])) {
            const Attempt back = checkAttempt(model, reversedAt(model, i), normal);
            QVERIFY2(back.verdicts[i].fault == Fault::Backwards,
                     qPrintable("stroke " + which + ": " + describe(back)));
            // Fitted, the first part of a stroke that is nearly straight is a
            // smaller whole one: only the strokes after it can show it, and a
            // letter of one such stroke (г) has none.
            const Attempt part = checkAttempt(model, firstPartOf(model, i, 0.6), normal);
            if (placement == Placement::InPlace)
                QVERIFY2(part.verdicts[i].fault == Fault::Shape,
                         qPrintable("stroke " + which + ": " + describe(part)));
            else if (model.size() > 1)
                QVERIFY2(!part.passed(), qPrintable("stroke " + which + ": " + describe(part)));
        }
        const Attempt start = checkAttempt(model, startedAtOtherEnd(model, i), normal);
        QVERIFY2(start.verdicts[i].fault == Fault::Start,
                 qPrintable("stroke " + which + ": " + describe(start)));
    }

    if (placement == Placement::Fitted) {
        const Attempt larger = checkAttempt(model, elsewhere(model, 1.5, {120, -40}), normal);
        QVERIFY2(larger.passed(), qPrintable(describe(larger)));
        QCOMPARE(larger.verdicts.first().measures.size, 1.5);
        const Attempt tiny = checkAttempt(model, elsewhere(model, 0.3, {90, 30}), normal);
        QVERIFY2(tiny.verdicts.first().fault == Fault::TooSmall, qPrintable(describe(tiny)));
        const Attempt huge = checkAttempt(model, elsewhere(model, 2.5, {90, 30}), normal);
        QVERIFY2(huge.verdicts.first().fault == Fault::TooLarge, qPrintable(describe(huge)));
    } else {
        const Attempt moved = checkAttempt(model, elsewhere(model, 1, {2 * xHeight, 0}), normal);
        QVERIFY2(moved.verdicts.first().fault == Fault::Start, qPrintable(describe(moved)));
    }

    if (model.size() > 1) {
        const Attempt order = checkAttempt(model, swapped(model, 0, 1), normal);
        // In its own cell, a first stroke alone is moved and scaled freely: one
        // like the first (Т's bars) may pass for it, and the next shows it.
        if (placement == Placement::InPlace) {
            QVERIFY2(order.verdicts[0].fault == Fault::Later, qPrintable(describe(order)));
            QCOMPARE(order.verdicts[0].modelStroke, 1);
        }
        QVERIFY2(!order.passed(), qPrintable(describe(order)));
    }
}

void TestStrokeChecker::confusable_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("written");
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<QList<Leniency>>("failsAt");
    // A confusable letter is named at every leniency, the most indulgent too.
    const QList<Leniency> all{Leniency::Indulgent, Leniency::Normal, Leniency::Exigeant};
    for (const auto &[a, b] : confusables)
        for (Placement p : {Placement::InPlace, Placement::Fitted}) {
            const char *where = p == Placement::InPlace ? "over" : "beside";
            QTest::addRow("%s written for %s, %s", qPrintable(b), qPrintable(a), where)
                << a << b << p << all;
            QTest::addRow("%s written for %s, %s", qPrintable(a), qPrintable(b), where)
                << b << a << p << all;
        }
}

void TestStrokeChecker::confusable()
{
    QFETCH(QString, model);
    QFETCH(QString, written);
    QFETCH(Placement, placement);
    QFETCH(QList<Leniency>, failsAt);
    for (Leniency l : failsAt) {
        const Options judged =
            judging::letterOptions(isolated(), ruling, code(model), placement, l);
        const Attempt a = checkAttempt(modelOf(code(model)), modelOf(code(written)), judged);
        QVERIFY2(!a.passed(), qPrintable(describe(a)));
        // Named for what it looks like.
        QCOMPARE(a.verdicts.first().fault, Fault::LooksLike);
        QCOMPARE(a.verdicts.first().looksLike, written);
    }
}

// Noisy attempts over every letter, at both placements, with the rates each
// leniency reaches; the goal is held at normal leniency.
void TestStrokeChecker::rates()
{
    QRandomGenerator random(1914);
    constexpr int tries = 8;
    struct Count
    {
        int good = 0, goodPassed = 0, wrong = 0, wrongFailed = 0;
    };
    Count counts[3];
    const Leniency leniencies[] = {Leniency::Indulgent, Leniency::Normal, Leniency::Exigeant};
    const auto tally = [&](const StrokeList &model, const StrokeList &attempt, Placement p,
                           bool good) {
        for (int l = 0; l < 3; ++l) {
            const bool passed = checkAttempt(model, attempt, options(p, leniencies[l])).passed();
            if (good) {
                ++counts[l].good;
                counts[l].goodPassed += passed;
            } else {
                ++counts[l].wrong;
                counts[l].wrongFailed += !passed;
            }
        }
    };
    for (Placement p : {Placement::InPlace, Placement::Fitted}) {
        const auto placed = [&](const StrokeList &s) {
            if (p == Placement::InPlace)
                return s;
            return elsewhere(s, 0.7 + 0.8 * random.generateDouble(),
                             {100 * random.generateDouble(), 40 * random.generateDouble()});
        };
        for (quint8 c : allLetters()) {
            const StrokeList model = modelOf(c);
            for (int t = 0; t < tries; ++t) {
                tally(model, placed(shaky(model, random)), p, true);
                for (qsizetype i = 0; i < model.size(); ++i) {
                    if (hasDirection(model[i])) {
                        tally(model, placed(shaky(reversedAt(model, i), random)), p, false);
                        tally(model, placed(shaky(firstPartOf(model, i, 0.6), random)), p, false);
                    }
                    tally(model, placed(shaky(startedAtOtherEnd(model, i), random)), p, false);
                }
                if (model.size() > 1)
                    tally(model, placed(shaky(swapped(model, 0, 1), random)), p, false);
            }
        }
        for (const auto &[a, b] : confusables)
            for (int t = 0; t < tries; ++t) {
                tally(modelOf(code(a)), placed(shaky(modelOf(code(b)), random)), p, false);
                tally(modelOf(code(b)), placed(shaky(modelOf(code(a)), random)), p, false);
            }
    }
    const char *names[] = {"Indulgent", "Normal", "Exigeant"};
    for (int l = 0; l < 3; ++l)
        qInfo("%s: %d of %d good attempts pass (%.1f %%), %d of %d wrong ones fail (%.1f %%)",
              names[l], counts[l].goodPassed, counts[l].good,
              100.0 * counts[l].goodPassed / counts[l].good, counts[l].wrongFailed, counts[l].wrong,
              100.0 * counts[l].wrongFailed / counts[l].wrong);
    const Count &normal = counts[1];
    QVERIFY(normal.goodPassed >= 0.98 * normal.good);
    QVERIFY(normal.wrongFailed >= 0.98 * normal.wrong);
    // Each leniency is stricter than the one before it.
    QVERIFY(counts[0].goodPassed >= counts[1].goodPassed);
    QVERIFY(counts[1].goodPassed >= counts[2].goodPassed);
    QVERIFY(counts[0].wrongFailed < counts[1].wrongFailed);
    QVERIFY(counts[1].wrongFailed < counts[2].wrongFailed);
}

// A stroke beyond the model's count fails; two strokes written as one without
// the lift between them are named as a missing stroke.
void TestStrokeChecker::extraAndMergedStrokes()
{
    for (Placement p : {Placement::InPlace, Placement::Fitted}) {
        const StrokeList t = modelOf(code("Т"));
        QCOMPARE(t.size(), 3);
        StrokeList more = t;
        more.append(t.last());
        const Attempt extra = checkAttempt(t, more, options(p));
        QCOMPARE(extra.verdicts.size(), 4);
        QCOMPARE(extra.verdicts[3].fault, Fault::Shape);
        QCOMPARE(extra.matched, 3);

        Stroke bar = t[1];
        // The pen drawn on from the end of the second stroke to the start of the third.
        bar += t[2];
        const Attempt merged = checkAttempt(t, {t[0], bar}, options(p));
        QCOMPARE(merged.verdicts[1].fault, Fault::Missing);
        QCOMPARE(merged.verdicts[1].modelStroke, 2);
        QCOMPARE(merged.missing, 2);
        QVERIFY(!merged.passed());
    }
}

// A press and release that does not move is no stroke, except where the
// model's next stroke is itself a dot; a stroke far longer than the model's,
// or turning on itself, is a scribble.
void TestStrokeChecker::clicksAndScribbles_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("accepted"); // the model's strokes written before
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<Fault>("fault");
    const StrokeList a = modelOf(code("а"));
    const QPointF start = a[0].first();
    QTest::newRow("a click") << "а" << 0 << Stroke{start} << Fault::Dot;
    QTest::newRow("a click that wanders a pixel")
        << "а" << 0 << Stroke{start, start + QPointF(1, 0), start + QPointF(1, 1)} << Fault::Dot;
    const StrokeList yo = modelOf(code("ё"));
    QVERIFY(yo.size() == 3);
    QTest::newRow("ё's dot clicked") << "ё" << 1 << Stroke{yo[1].first()} << Fault::None;

    // Back and forth across the first stroke's start, five times its length.
    Stroke zigzag;
    const double reach = length(a[0]) / 2;
    for (int k = 0; k <= 10; ++k)
        zigzag.append(start + QPointF(k % 2 ? reach : 0, 0.1 * k));
    QTest::newRow("a scribble") << "а" << 0 << zigzag << Fault::Scribble;
    // The stroke with three small rounds turned in its middle.
    const StrokeList o = modelOf(code("о"));
    Stroke loops = o[0].mid(0, o[0].size() / 2);
    const QPointF middle = loops.last();
    for (int k = 0; k <= 3 * 24; ++k) {
        const double angle = 2 * M_PI * k / 24;
        loops.append(middle + 0.3 * xHeight * QPointF(std::sin(angle), 1 - std::cos(angle)));
    }
    loops.append(o[0].mid(o[0].size() / 2));
    QTest::newRow("turning on itself") << "о" << 0 << loops << Fault::Scribble;
}

void TestStrokeChecker::clicksAndScribbles()
{
    QFETCH(QString, letter);
    QFETCH(int, accepted);
    QFETCH(Stroke, stroke);
    QFETCH(Fault, fault);
    const StrokeList model = modelOf(code(letter));
    for (Placement p : {Placement::InPlace, Placement::Fitted}) {
        const Verdict v = checkStroke(model, model.mid(0, accepted), stroke, options(p));
        QCOMPARE(faultName(v.fault), faultName(fault));
    }
}

// Limits are in the letter's own height: a capital written with the same
// waver relative to its size as a small letter is judged alike, though its
// waver is twice as many font units.
void TestStrokeChecker::ownHeight()
{
    const double capital = ruling.baseline - ruling.capital;
    QVERIFY(capital > 1.5 * xHeight);
    // A waver across each stroke of 0.22 of the letter's height.
    const auto wavering = [](const StrokeList &strokes, double amplitude) {
        StrokeList out;
        for (const Stroke &s : strokes) {
            Stroke m;
            for (qsizetype i = 0; i < s.size(); ++i)
                m.append(s[i] + QPointF(amplitude * std::sin(double(i) / 7), 0));
            out.append(m);
        }
        return out;
    };
    const StrokeList big = modelOf(code("Ш")), small = modelOf(code("ш"));
    Options asCapital = options(Placement::InPlace);
    asCapital.height = capital;
    const Attempt capitalKindly = checkAttempt(big, wavering(big, 0.22 * capital), asCapital);
    const Attempt smallKindly =
        checkAttempt(small, wavering(small, 0.22 * xHeight), options(Placement::InPlace));
    QVERIFY2(capitalKindly.passed(), qPrintable(describe(capitalKindly)));
    QVERIFY2(smallKindly.passed(), qPrintable(describe(smallKindly)));
    // In x-heights, the capital's waver is beyond the limit.
    const Attempt capitalStrictly =
        checkAttempt(big, wavering(big, 0.22 * capital), options(Placement::InPlace));
    QVERIFY2(!capitalStrictly.passed(), qPrintable(describe(capitalStrictly)));
    QCOMPARE(judging::heightOf(ruling, code("Ш")), capital);
    QCOMPARE(judging::heightOf(ruling, code("ш")), xHeight);
}

// Over the model, a letter a little off its place or size is where the model
// is; one written well away from it is not.
void TestStrokeChecker::placeOverModel_data()
{
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("passes");
    QTest::newRow("a fifth of a height right") << QPointF(0.2 * xHeight, 0) << 1.0 << true;
    QTest::newRow("a fifth of a height up") << QPointF(0, -0.2 * xHeight) << 1.0 << true;
    QTest::newRow("a tenth larger") << QPointF() << 1.1 << true;
    QTest::newRow("a height right") << QPointF(xHeight, 0) << 1.0 << false;
    QTest::newRow("three fifths larger") << QPointF() << 1.6 << false;
}

void TestStrokeChecker::placeOverModel()
{
    QFETCH(QPointF, move);
    QFETCH(double, scale);
    QFETCH(bool, passes);
    for (const char *letter : {"а", "ж", "Д"}) {
        const StrokeList model = modelOf(code(letter));
        QPointF centre;
        qsizetype n = 0;
        for (const Stroke &s : model)
            for (QPointF p : s) {
                centre += p;
                ++n;
            }
        centre /= double(n);
        const StrokeList attempt =
            mapped(model, [&](QPointF p) { return centre + scale * (p - centre) + move; });
        const Attempt a = checkAttempt(model, attempt, options(Placement::InPlace));
        QVERIFY2(a.passed() == passes, qPrintable(QString(letter) + ": " + describe(a)));
    }
}

void TestStrokeChecker::word_data()
{
    QTest::addColumn<Placement>("placement");
    QTest::newRow("over the model") << Placement::InPlace;
    QTest::newRow("in its own cell") << Placement::Fitted;
}

// A word is checked along its continuous lines, its own pen lifts included.
void TestStrokeChecker::word()
{
    QFETCH(Placement, placement);
    const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
    const StrokeList model = wordStrokes(fonts, *cp1251::fromUnicode(QStringLiteral("ёжик")));
    QVERIFY(model.size() > 3); // two dots and a breve lift the pen
    QRandomGenerator random(7);
    const Attempt shakyHand = checkAttempt(model, shaky(model, random), options(placement));
    QVERIFY2(shakyHand.passed(), qPrintable(describe(shakyHand)));

    qsizetype longest = 0;
    for (qsizetype i = 0; i < model.size(); ++i)
        if (length(model[i]) > length(model[longest]))
            longest = i;
    const Attempt back = checkAttempt(model, reversedAt(model, longest), options(placement));
    QCOMPARE(back.verdicts[longest].fault, Fault::Backwards);
    const Attempt part = checkAttempt(model, firstPartOf(model, longest, 0.6), options(placement));
    QVERIFY(!part.verdicts[longest].passed());
    QVERIFY(!part.passed());
}

// In words the letters a mark, a hook or a tail sets apart are named.
void TestStrokeChecker::wordsTellLettersApart_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("looksLike");
    QTest::newRow("подьезд for подъезд") << "подъезд"
                                         << "подьезд"
                                         << "ь";
    QTest::newRow("щёлк for шёлк") << "шёлк"
                                   << "щёлк"
                                   << "щ";
}

void TestStrokeChecker::wordsTellLettersApart()
{
    QFETCH(QString, word);
    QFETCH(QString, written);
    QFETCH(QString, looksLike);
    const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
    const QByteArray right = *cp1251::fromUnicode(word), wrong = *cp1251::fromUnicode(written);
    const StrokeList model = wordStrokes(fonts, right);
    for (Placement p : {Placement::InPlace, Placement::Fitted})
        for (Leniency l : {Leniency::Indulgent, Leniency::Normal, Leniency::Exigeant}) {
            const Options judged = judging::wordOptions(fonts, ruling, right, p, l);
            const Attempt own = checkAttempt(model, model, judged);
            QVERIFY2(own.passed(), qPrintable(describe(own)));
            const Attempt other = checkAttempt(model, wordStrokes(fonts, wrong), judged);
            QVERIFY2(!other.passed(), qPrintable(describe(other)));
            QCOMPARE(other.verdicts.first().fault, Fault::LooksLike);
            QCOMPARE(other.verdicts.first().looksLike, looksLike);
        }
}

QTEST_GUILESS_MAIN(TestStrokeChecker)
#include "tst_strokechecker.moc"
