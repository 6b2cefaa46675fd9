// SPDX-License-Identifier: GPL-3.0-or-later
// A letter written stroke by stroke: the words for each fault, the hint after
// two misses, the stars at the end.
#include "core/cp1251.h"
#include "core/exercise.h"
#include "core/strokes.h"

#include <QTest>

using strokecheck::Fault;
using strokecheck::Leniency;
using strokecheck::Options;
using strokecheck::Placement;

namespace {

const StrokeFont &isolated()
{
    static const StrokeFont font =
        StrokeFont::load(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/AnimSans.pol"));
    return font;
}

StrokeList modelOf(const char *utf8)
{
    return letterStrokes(isolated(), *cp1251::fromUnicode(QString::fromUtf8(utf8).at(0)));
}

Options at(Placement placement)
{
    const CopybookRuling ruling = copybookRuling(isolated());
    return {placement, Leniency::Normal, ruling.baseline - ruling.xHeight};
}

Stroke moved(const Stroke &stroke, double scale, QPointF by)
{
    Stroke out;
    for (QPointF p : stroke)
        out.append(scale * p + by);
    return out;
}

Stroke reversed(Stroke stroke)
{
    std::reverse(stroke.begin(), stroke.end());
    return stroke;
}

} // namespace

class TestExercise : public QObject
{
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void hintAfterTwoMisses();
    void stars_data();
    void stars();
    void takeBackAndRestart();
};

void TestExercise::messages_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("placement");
    QTest::addColumn<QList<int>>("written"); // model strokes, in turn; -1 - i: i reversed
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    const int over = int(Placement::InPlace), beside = int(Placement::Fitted);
    QTest::newRow("right") << "а" << over << QList<int>{0} << ""
                           << "";
    QTest::newRow("reversed") << "а" << over << QList<int>{-1} << ""
                              << "Dans l'autre sens";
    QTest::newRow("elsewhere") << "а" << over << QList<int>{0} << "moved"
                               << "Commence ici";
    QTest::newRow("half") << "а" << over << QList<int>{0} << "half"
                          << "La forme n'y est pas encore";
    QTest::newRow("small") << "а" << beside << QList<int>{0} << "small"
                           << "Trop petit";
    QTest::newRow("large") << "а" << beside << QList<int>{0} << "large"
                           << "Trop grand";
    QTest::newRow("later") << "Т" << over << QList<int>{1} << ""
                           << "Ce trait vient plus tard";
    QTest::newRow("run on") << "Т" << over << QList<int>{0, 1} << "joined"
                            << "Il manque un trait";
}

void TestExercise::messages()
{
    QFETCH(QString, letter);
    QFETCH(int, placement);
    QFETCH(QList<int>, written);
    QFETCH(QString, how);
    QFETCH(QString, message);
    const StrokeList model = modelOf(letter.toUtf8().constData());
    Exercise exercise(model, at(Placement(placement)));
    const auto strokeOf = [&](int i) { return i >= 0 ? model[i] : reversed(model[-1 - i]); };
    for (qsizetype k = 0; k + 1 < written.size() && how != "joined"; ++k)
        QVERIFY(exercise.submit(strokeOf(written[k])).verdict.passed());
    Stroke last = strokeOf(written.last());
    if (how == "moved")
        last = moved(last, 1, {60, 0});
    else if (how == "half")
        last = last.mid(0, last.size() / 2);
    else if (how == "small")
        last = moved(last, 0.3, {200, 0});
    else if (how == "large")
        last = moved(last, 2.5, {200, 0});
    else if (how == "joined")
        last = model[1] + model[2];
    if (how == "joined")
        QVERIFY(exercise.submit(model[0]).verdict.passed());
    const Exercise::Outcome outcome = exercise.submit(last);
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.verdict.passed(), message.isEmpty());
    QCOMPARE(exercise.misses(), message.isEmpty() ? 0 : 1);
}

void TestExercise::hintAfterTwoMisses()
{
    const StrokeList model = modelOf("Т");
    Exercise exercise(model, at(Placement::InPlace));
    QVERIFY(!exercise.submit(reversed(model[0])).hint);
    QVERIFY(exercise.submit(reversed(model[0])).hint);
    QVERIFY(!exercise.submit(reversed(model[0])).hint);
    QCOMPARE(exercise.nextStroke(), 0);
    QVERIFY(exercise.submit(model[0]).verdict.passed());
    // A miss on the stroke after it counts afresh.
    QVERIFY(!exercise.submit(reversed(model[1])).hint);
    QVERIFY(exercise.submit(reversed(model[1])).hint);
    QCOMPARE(exercise.misses(), 5);
}

void TestExercise::stars_data()
{
    QTest::addColumn<int>("misses");
    QTest::addColumn<int>("stars");
    QTest::newRow("none") << 0 << 3;
    QTest::newRow("one") << 1 << 2;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("three") << 3 << 1;
    QTest::newRow("seven") << 7 << 1;
}

void TestExercise::stars()
{
    QFETCH(int, misses);
    QFETCH(int, stars);
    const StrokeList model = modelOf("Н");
    QCOMPARE(model.size(), 2);
    Exercise exercise(model, at(Placement::InPlace));
    for (int m = 0; m < misses; ++m)
        QVERIFY(!exercise.submit(reversed(model[exercise.nextStroke()])).verdict.passed());
    const Exercise::Outcome first = exercise.submit(model[0]);
    QVERIFY(!first.finished);
    QCOMPARE(first.stars, 0);
    const Exercise::Outcome last = exercise.submit(model[1]);
    QVERIFY(last.finished);
    QCOMPARE(last.stars, stars);
    QVERIFY(exercise.finished());
    // Nothing more is taken once every stroke has matched.
    QVERIFY(!exercise.submit(model[1]).verdict.passed());
    QVERIFY(exercise.finished());
}

void TestExercise::takeBackAndRestart()
{
    const StrokeList model = modelOf("Т");
    Exercise exercise(model, at(Placement::InPlace));
    QVERIFY(exercise.submit(model[0]).verdict.passed());
    QVERIFY(exercise.submit(model[1]).verdict.passed());
    exercise.takeBack();
    QCOMPARE(exercise.nextStroke(), 1);
    QVERIFY(exercise.submit(model[1]).verdict.passed());
    QVERIFY(!exercise.submit(reversed(model[2])).verdict.passed());
    exercise.restart();
    QCOMPARE(exercise.nextStroke(), 0);
    QCOMPARE(exercise.misses(), 0);
    for (const Stroke &s : model)
        QVERIFY(exercise.submit(s).verdict.passed());
    QCOMPARE(Exercise::starsFor(exercise.misses()), 3);
}

QTEST_GUILESS_MAIN(TestExercise)
#include "tst_exercise.moc"
