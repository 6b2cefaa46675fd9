// SPDX-License-Identifier: GPL-3.0-or-later
// The stroke checker on words: a word's line of several letters is judged
// letter by letter as well as whole, so that a line drifting along its length
// still passes while a letter written for another, whole, is rejected.
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/judging.h"
#include "core/strokechecker.h"
#include "core/strokes.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace strokecheck;

Q_DECLARE_METATYPE(strokecheck::Placement)
Q_DECLARE_METATYPE(strokecheck::Fault)

namespace {

QByteArray word(const QString &text)
{
    return *cp1251::fromUnicode(text);
}

// A hand that drifts along the line as it writes: up and down and back and
// forth by reach x-heights, slowly (a wave every six x-heights), and
// the whole word a little larger; beside the model, in its own cell, larger
// still and elsewhere.
StrokeList drifting(const StrokeList &strokes, double xHeight, Placement placement,
                    double reach = 0.15)
{
    const double scale = placement == Placement::InPlace ? 1.04 : 1.3;
    const QPointF move =
        placement == Placement::InPlace ? QPointF() : QPointF(7 * xHeight, 0.5 * xHeight);
    StrokeList out;
    for (const Stroke &s : strokes) {
        Stroke d;
        for (QPointF p : s) {
            const double wave = 2 * M_PI * p.x() / (6 * xHeight);
            d.append(scale * p + move +
                     reach * xHeight * QPointF(std::sin(wave), std::cos(1.3 * wave)));
        }
        out.append(d);
    }
    return out;
}

QString describe(const Attempt &a)
{
    QStringList parts;
    for (const Verdict &v : a.verdicts)
        parts << QString("fault %1 against %2 (shape %3 mean %4)")
                     .arg(int(v.fault))
                     .arg(v.modelStroke)
                     .arg(v.measures.shape, 0, 'f', 2)
                     .arg(v.measures.meanShape, 0, 'f', 2);
    return parts.join("; ");
}

} // namespace

class TestStrokeCheckerWords : public QObject
{
    Q_OBJECT

    FontFiles fonts_;
    CopybookRuling ruling_;
    double xHeight_ = 0;

private slots:
    void initTestCase()
    {
        fonts_ = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
        QVERIFY(fonts_.complete);
        ruling_ = copybookRuling(fonts_.sans);
        xHeight_ = ruling_.baseline - ruling_.xHeight;
    }

    // The word written by the drifting hand passes at every leniency; the
    // same hand writing the word with one letter swapped for a letter of
    // another shape fails at Normal and Exigeant, over the model and beside
    // it: the whole line is near enough, but the letter is not.
    void wrongLetterInALine_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("written");
        QTest::addColumn<Placement>("placement");
        const std::pair<const char *, const char *> words[] = {
            {"молоко", "молшко"}, {"книга", "кшига"}, {"мама", "мяма"}, {"зима", "зшма"},
            {"улица", "улшца"},   {"папа", "паяа"},   {"стол", "стош"}};
        for (const auto &[right, written] : words)
            for (Placement p : {Placement::InPlace, Placement::Fitted})
                QTest::newRow(
                    qPrintable(QString("%1 for %2, %3")
                                   .arg(QString::fromUtf8(written), QString::fromUtf8(right),
                                        p == Placement::InPlace ? "over" : "beside")))
                    << QString::fromUtf8(right) << QString::fromUtf8(written) << p;
    }

    void wrongLetterInALine()
    {
        QFETCH(QString, right);
        QFETCH(QString, written);
        QFETCH(Placement, placement);
        const StrokeList model = wordStrokes(fonts_, word(right));
        const StrokeList good = drifting(model, xHeight_, placement);
        const StrokeList wrong = drifting(wordStrokes(fonts_, word(written)), xHeight_, placement);
        for (Leniency l : {Leniency::Indulgent, Leniency::Normal, Leniency::Exigeant}) {
            const Options options =
                judging::wordOptions(fonts_, ruling_, word(right), placement, l);
            const Attempt own = checkAttempt(model, good, options);
            QVERIFY2(
                own.passed(),
                qPrintable(
                    QString("%1 at leniency %2: %3").arg(right).arg(int(l)).arg(describe(own))));
            if (l == Leniency::Indulgent)
                continue;
            const Attempt other = checkAttempt(model, wrong, options);
            QVERIFY2(!other.passed(), qPrintable(QString("%1 passes for %2 at leniency %3: %4")
                                                     .arg(written, right)
                                                     .arg(int(l))
                                                     .arg(describe(other))));
        }
    }

    // A letter taken for another is named in any of the word's lines, not
    // only the first: мышь is written in two lines, its ш and ь in the second;
    // шёлк's лк comes after ё's dots, in a line too short to join letters.
    void namedInALaterLine_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("looksLike");
        QTest::newRow("мыть for мышь") << "мышь"
                                       << "мыть"
                                       << "т";
        QTest::newRow("шёлп for шёлк") << "шёлк"
                                       << "шёлп"
                                       << "п";
    }

    void namedInALaterLine()
    {
        QFETCH(QString, right);
        QFETCH(QString, written);
        QFETCH(QString, looksLike);
        const StrokeList model = wordStrokes(fonts_, word(right));
        QVERIFY(model.size() >= 2);
        for (Placement p : {Placement::InPlace, Placement::Fitted}) {
            const Options options =
                judging::wordOptions(fonts_, ruling_, word(right), p, Leniency::Normal);
            const Attempt other = checkAttempt(
                model, drifting(wordStrokes(fonts_, word(written)), xHeight_, p, 0.1), options);
            QVERIFY2(!other.passed(), qPrintable(describe(other)));
            QCOMPARE(other.verdicts.last().fault, Fault::LooksLike);
            QCOMPARE(other.verdicts.last().looksLike, looksLike);
        }
    }

    // Letters that differ by a hook, a tail or a mark are told apart in a
    // word, both ways, at every leniency, over the model and beside it: the
    // letter is named where its line shows it. A mark left out or added is a
    // pen lift more or less: the word never passes as written, but a line
    // that stops for dots where the model's goes on names nothing (looksLike
    // empty). The right word, by the same hand, passes.
    void confusableInAWord_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("looksLike");
        QTest::newRow("ъ for ь, at the end") << "мышь"
                                             << "мышъ"
                                             << "ъ";
        QTest::newRow("ъ for ь, inside") << "семья"
                                         << "семъя"
                                         << "ъ";
        QTest::newRow("ь for ъ") << "подъезд"
                                 << "подьезд"
                                 << "ь";
        QTest::newRow("ь for ъ, before ё") << "объём"
                                           << "обьём"
                                           << "ь";
        QTest::newRow("щ for ш, first") << "шёлк"
                                        << "щёлк"
                                        << "щ";
        QTest::newRow("щ for ш, in a later line") << "мышь"
                                                  << "мыщь"
                                                  << "щ";
        QTest::newRow("ш for щ") << "щука"
                                 << "шука"
                                 << "ш";
        QTest::newRow("е for ё, no dots") << "ёжик"
                                          << "ежик"
                                          << "е";
        QTest::newRow("ё for е, dots added") << "хлеб"
                                             << "хлёб"
                                             << "";
        QTest::newRow("и for й, no breve") << "чай"
                                           << "чаи"
                                           << "";
        QTest::newRow("й for и, breve added") << "книга"
                                              << "кнйга"
                                              << "";
    }

    void confusableInAWord()
    {
        QFETCH(QString, right);
        QFETCH(QString, written);
        QFETCH(QString, looksLike);
        const StrokeList model = wordStrokes(fonts_, word(right));
        const StrokeList wrongModel = wordStrokes(fonts_, word(written));
        for (Placement p : {Placement::InPlace, Placement::Fitted})
            for (Leniency l : {Leniency::Indulgent, Leniency::Normal, Leniency::Exigeant}) {
                const QString where = QString("%1 at leniency %2")
                                          .arg(p == Placement::InPlace ? "over" : "beside")
                                          .arg(int(l));
                const Options options = judging::wordOptions(fonts_, ruling_, word(right), p, l);
                const Attempt own = checkAttempt(model, drifting(model, xHeight_, p, 0.1), options);
                QVERIFY2(own.passed(),
                         qPrintable(QString("%1 %2: %3").arg(right, where, describe(own))));
                const Attempt other =
                    checkAttempt(model, drifting(wrongModel, xHeight_, p, 0.1), options);
                QVERIFY2(!other.passed(),
                         qPrintable(QString("%1 passes for %2 %3: %4")
                                        .arg(written, right, where, describe(other))));
                if (looksLike.isEmpty())
                    continue;
                const auto named =
                    std::find_if(other.verdicts.begin(), other.verdicts.end(),
                                 [](const Verdict &v) { return v.fault == Fault::LooksLike; });
                QVERIFY2(named != other.verdicts.end(),
                         qPrintable(QString("%1 for %2 %3 is not named: %4")
                                        .arg(written, right, where, describe(other))));
                QCOMPARE(named->looksLike, looksLike);
            }
    }
};

QTEST_GUILESS_MAIN(TestStrokeCheckerWords)
#include "tst_strokecheckerwords.moc"
