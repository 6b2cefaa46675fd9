// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors.h"
#include "core/strokes.h"

#include <QTest>

#include <cmath>
#include <map>

namespace {

struct FixtureRecord
{
    int width = 10;
    QList<QPoint> dots;
};

StrokeFont fontOf(const std::map<quint8, FixtureRecord> &records)
{
    QByteArray text = "header\r\nheader\r\n";
    for (const auto &[code, record] : records) {
        QByteArray points;
        for (QPoint p : record.dots)
            points += QByteArray::number(p.x()) + ' ' + QByteArray::number(p.y()) + ' ';
        text += '`' + QByteArray(1, char(code)) + "`\r\n" + QByteArray::number(record.width) +
                "\r\n" + QByteArray::number(record.dots.size()) + "\r\n" + points + "\r\n";
    }
    return StrokeFont::fromBytes(text);
}

// A stem from (x, top) down to the baseline-like bottom, leaning by slope:
// each dot a neighbour of the one before.
QList<QPoint> stem(int x, int top, int bottom, double slope)
{
    QList<QPoint> dots;
    for (int y = top; y <= bottom; ++y)
        dots << QPoint(x + int(std::lround(slope * (bottom - y))), y);
    return dots;
}

constexpr quint8 smallA = 224, smallM = 236, smallB = 225, capitalA = 192;

using Dots = QList<QPoint>;
using Lengths = QList<int>;

} // namespace

class TestStrokes : public QObject
{
    Q_OBJECT

private slots:
    void strokesSplitAtLifts_data()
    {
        QTest::addColumn<Dots>("dots");
        QTest::addColumn<Lengths>("lengths");
        QTest::newRow("no dots") << Dots{} << Lengths{};
        QTest::newRow("one dot") << Dots{{4, 4}} << Lengths{1};
        QTest::newRow("diagonal neighbours") << Dots{{0, 0}, {1, 1}, {2, 0}} << Lengths{3};
        QTest::newRow("a jump of two") << Dots{{0, 0}, {1, 0}, {3, 0}} << Lengths{2, 1};
        QTest::newRow("a jump of two upward") << Dots{{0, 5}, {0, 3}, {0, 2}} << Lengths{1, 2};
        QTest::newRow("back to the first stroke's end")
            << Dots{{0, 0}, {1, 0}, {9, 9}, {1, 1}} << Lengths{2, 1, 1};
        QTest::newRow("the same dot twice") << Dots{{2, 2}, {2, 2}} << Lengths{2};
    }
    void strokesSplitAtLifts()
    {
        QFETCH(Dots, dots);
        QFETCH(Lengths, lengths);
        const StrokeList strokes = strokesOf(dots);
        Lengths got;
        Dots joined;
        for (const Stroke &stroke : strokes) {
            got << int(stroke.size());
            for (QPointF p : stroke)
                joined << p.toPoint();
        }
        QCOMPARE(got, lengths);
        QCOMPARE(joined, dots); // every dot once, in drawing order
    }

    void letterDotsAreTheRecordsDots()
    {
        const StrokeFont font = fontOf({{smallA, {10, {{-5, 7}, {3, 75}, {4, 76}}}}});
        QCOMPARE(letterDots(font, smallA), (Dots{{-5, 7}, {3, 75}, {4, 76}}));
        QCOMPARE(letterStrokes(font, smallA).size(), 2);
        QVERIFY(letterDots(font, smallB).isEmpty());
    }

    void malformedRecordRaisesTheReadersError()
    {
        const StrokeFont font =
            StrokeFont::fromBytes("h\r\nh\r\n`\xE0`\r\n10\r\n2\r\n1 2 x 4 \r\n");
        QVERIFY_THROWS_EXCEPTION(ConversionError, letterDots(font, smallA));
    }

    // Each form's own dot tells which font a letter came from.
    void wordDotsArePlacedAsOnTheWordBoard_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<Dots>("dots");
        // м (kerning -4) initial, width 20: drawn at -4; the pen moves 20 - 4 - 2.
        QTest::newRow("initial and final") << QByteArray("\xEC\xE0") << Dots{{-4, 1}, {14, 2}};
        // Two words: each letter isolated; the space moves the pen 15.
        QTest::newRow("two words") << QByteArray("\xE0 \xEC") << Dots{{0, 0}, {19, 0}};
        // б has no medial record: nothing drawn, the pen moves by м's width again.
        QTest::newRow("a letter the form lacks")
            << QByteArray("\xEC\xE1\xE0") << Dots{{-4, 1}, {28, 2}};
        QTest::newRow("a comma in the punctuation form")
            << QByteArray("\xE0,") << Dots{{0, 1}, {14, 4}};
    }
    void wordDotsArePlacedAsOnTheWordBoard()
    {
        QFETCH(QByteArray, word);
        QFETCH(Dots, dots);
        FontFiles fonts;
        fonts.sans = fontOf({{smallA, {10, {{0, 0}}}}, {smallM, {10, {{0, 0}}}}});
        fonts.sans1 = fontOf({{smallA, {16, {{0, 1}}}}, {smallM, {20, {{0, 1}}}}});
        fonts.sans2 = fontOf({{smallA, {18, {{0, 2}}}}});
        fonts.avec = fontOf({{smallA, {16, {{0, 3}}}}});
        fonts.ponctu = fontOf({{quint8(','), {6, {{0, 4}}}}});
        QCOMPARE(wordDots(fonts, word), dots);
    }

    // A join makes one stroke of two letters; a gap between them makes two.
    void wordStrokesFollowTheJoins_data()
    {
        QTest::addColumn<int>("entryX");
        QTest::addColumn<Lengths>("lengths");
        QTest::newRow("joined") << 0 << Lengths{4};
        QTest::newRow("apart") << 1 << Lengths{2, 2};
    }
    void wordStrokesFollowTheJoins()
    {
        QFETCH(int, entryX);
        QFETCH(Lengths, lengths);
        FontFiles fonts;
        fonts.sans1 = fontOf({{smallA, {10, {{6, 0}, {7, 0}}}}}); // the pen then moves to 8
        fonts.sans2 = fontOf({{smallA, {10, {{entryX, 0}, {entryX + 1, 0}}}}});
        Lengths got;
        for (const Stroke &stroke : wordStrokes(fonts, "\xE0\xE0"))
            got << int(stroke.size());
        QCOMPARE(got, lengths);
    }

    void rulingFollowsTheLetters()
    {
        constexpr double slope = 0.25;
        std::map<quint8, FixtureRecord> records;
        for (int i = 0; i < 32; ++i) {
            records[quint8(smallA + i)] = {20, stem(10, 50, 75, slope)};
            records[quint8(capitalA + i)] = {30, stem(10, 22, 75, slope)};
        }
        records[168] = records[192];
        records[184] = records[224];
        // Marks and ascenders stand above the lines, not on them.
        records[225] = {20, stem(10, 25, 75, slope)};                         // б
        records[201] = {30, Dots(stem(10, 22, 75, slope)) << QPoint(30, 11)}; // Й
        for (const int tail : {228, 231, 240, 243})                           // д з р у
            records[quint8(tail)] = {20, Dots(stem(10, 50, 75, slope)) << stem(30, 76, 104, slope)};
        const CopybookRuling ruling = copybookRuling(fontOf(records));
        QCOMPARE(ruling.baseline, 75.0);
        QCOMPARE(ruling.xHeight, 50.0);
        QCOMPARE(ruling.capital, 22.0);
        QCOMPARE(ruling.descender, 104.0);
        QVERIFY2(std::abs(ruling.slant - slope) < 0.03, qPrintable(QString::number(ruling.slant)));
    }

    void rulingOfAFontWithoutLetters()
    {
        const CopybookRuling ruling = copybookRuling(StrokeFont());
        QCOMPARE(ruling.xHeight, 75.0);
        QCOMPARE(ruling.capital, 75.0);
        QCOMPARE(ruling.descender, 75.0);
        QCOMPARE(ruling.slant, 0.0);
    }

    // The shipped fonts: the lines lie where most letters meet them.
    void rulingOfTheShippedFont()
    {
        const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
        QVERIFY(fonts.complete);
        const CopybookRuling ruling = copybookRuling(fonts.sans);
        auto top = [&](quint8 code) {
            int y = 1000;
            for (QPoint p : letterDots(fonts.sans, code))
                y = std::min(y, p.y());
            return y;
        };
        // о, н and О carry no mark, ascender or flourish.
        QVERIFY(std::abs(top(238) - ruling.xHeight) <= 1.5);
        QVERIFY(std::abs(top(237) - ruling.xHeight) <= 1.5);
        QVERIFY(std::abs(top(206) - ruling.capital) <= 1.5);
        QVERIFY(ruling.slant > 0.1 && ruling.slant < 0.5); // leaning right, as handwriting does
    }
};

QTEST_GUILESS_MAIN(TestStrokes)
#include "tst_strokes.moc"
