// SPDX-License-Identifier: GPL-3.0-or-later
// Where a word's characters land on the word board: the pen's start, the form
// of each character, kerning and the advance, and how a composition reacts to
// a stop or to a word that a nested composition replaced.
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/wordplacement.h"
#include "support/fixturefont.h"

#include <QTest>

using alphabet::Form;
using wordplacement::PlacedLetter;

Q_DECLARE_METATYPE(alphabet::Form)

namespace {

QByteArray bytes(const QString &text)
{
    return cp1251::fromUnicode(text).value();
}

quint8 code(const QString &character)
{
    return quint8(bytes(character).at(0));
}

// Every form's font holds а, б, м and the comma, but for the characters left
// out of it; each record has one dot, whose y tells the form.
int markOf(Form form)
{
    return int(form) + 1;
}

FontFiles fixtureFonts(Form lacking = Form::Punctuation, const QString &lacks = {})
{
    FontFiles fonts;
    for (Form form : alphabet::forms) {
        QByteArray records;
        for (const QString &character : QStringList{"а", "б", "м", ","}) {
            if (form == lacking && character == lacks)
                continue;
            const int width = character == "," ? 6 : 20;
            records += fixture::record(code(character), width, {QPoint(0, markOf(form))});
        }
        fonts.of(form) = StrokeFont::fromBytes(fixture::font(records));
    }
    fonts.complete = true;
    return fonts;
}

struct Step
{
    qsizetype position;
    QString character;
    Form form;
    QPoint dot;
};

} // namespace

class TestWordPlacement : public QObject
{
    Q_OBJECT

private slots:
    void kerningMovesTheLetterAndItsAdvance();
    void wordOnTheBoard_data();
    void wordOnTheBoard();
    void stopEndsTheWordBeforeTheNextCharacter();
    void nestedCompositionLeavesItsWordAndPen();
};

// л has kerning -4: with an advance width of 20 it is drawn 4 pixels left of
// the pen and the advance kept is 16.
void TestWordPlacement::kerningMovesTheLetterAndItsAdvance()
{
    const StrokeFont font =
        StrokeFont::fromBytes(fixture::font(fixture::record(code("л"), 20, {QPoint(0, 0)})));
    qint32 largeur = 0;
    const TracingLayout layout = wordplacement::letterLayout(30, code("л"), largeur);
    QCOMPARE(layout.originX, 30);
    QCOMPARE(layout.kerning, -4);
    QCOMPARE(layout.dotYOffset, 10);
    QVERIFY(layout.advanceWidth == &largeur);
    QVERIFY(!layout.drawsBaseline);

    FontFiles fonts;
    fonts.sans = font;
    const QList<PlacedLetter> placed = wordplacement::placeWord(bytes("л"), fonts);
    QCOMPARE(placed.size(), 1);
    QCOMPARE(placed[0].dots, QList<QPoint>{QPoint(6, 10)});
}

void TestWordPlacement::wordOnTheBoard_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("lacks"); // from the medial font
    QTest::addColumn<QList<Step>>("steps");

    // а starts at 10 and moves the pen 20 - 2; м, kerned by -4, is drawn at
    // 24 and moves it 16 - 2; the comma moves it 6 - 2 and the space 15.
    QTest::newRow("letters, kerning, comma, space")
        << "ам, б" << QString()
        << QList<Step>{{0, "а", Form::Initial, {10, 12}},
                       {1, "м", Form::Medial, {24, 14}},
                       {2, ",", Form::Punctuation, {42, 15}},
                       {4, "б", Form::Isolated, {61, 11}}};
    // A letter its font lacks leaves nothing, and the pen moves on by the
    // advance of the last letter found.
    QTest::newRow("letter missing from its form")
        << "абм"
        << "б" << QList<Step>{{0, "а", Form::Initial, {10, 12}}, {2, "м", Form::Final, {42, 13}}};
    QTest::newRow("spaces only move the pen")
        << "  а" << QString() << QList<Step>{{2, "а", Form::Isolated, {40, 11}}};
}

void TestWordPlacement::wordOnTheBoard()
{
    QFETCH(QString, word);
    QFETCH(QString, lacks);
    QFETCH(QList<Step>, steps);
    const QList<PlacedLetter> placed =
        wordplacement::placeWord(bytes(word), fixtureFonts(Form::Medial, lacks));
    QCOMPARE(placed.size(), steps.size());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QCOMPARE(placed[i].position, steps[i].position);
        QCOMPARE(placed[i].code, code(steps[i].character));
        QCOMPARE(placed[i].form, steps[i].form);
        QCOMPARE(placed[i].dots, QList<QPoint>{steps[i].dot});
    }
}

void TestWordPlacement::stopEndsTheWordBeforeTheNextCharacter()
{
    QByteArray mot = bytes("аб в");
    quint8 lettre = 0;
    qint32 posX = -1;
    qint32 largeur = 20;
    int asked = 0;
    QList<qsizetype> forms;
    QList<qint32> traced;
    wordplacement::WordSteps steps;
    steps.carryOn = [&] { return ++asked < 4; };
    steps.useForm = [&](qsizetype position, Form) { forms.append(position); };
    steps.traceLetter = [&](qint32 x, quint8) { traced.append(x); };

    QVERIFY(!wordplacement::composeWord({mot, lettre, posX, largeur}, steps));
    QCOMPARE(asked, 4);
    QCOMPARE(forms, (QList<qsizetype>{0, 1, 2}));
    QCOMPARE(traced, (QList<qint32>{10, 28}));
    QCOMPARE(lettre, quint8(' '));
    QCOMPARE(posX, 61);
}

// A composition nested in the first letter's dots wrote a one-character word
// ending on a space: the outer one moves its pen by the space's advance from
// where the nested one left it, and stops, as its word is now shorter.
void TestWordPlacement::nestedCompositionLeavesItsWordAndPen()
{
    QByteArray mot = bytes("абв");
    quint8 lettre = 0;
    qint32 posX = 0;
    qint32 largeur = 0;
    QList<quint8> traced;
    wordplacement::WordSteps steps;
    steps.carryOn = [] { return true; };
    steps.useForm = [](qsizetype, Form) {};
    steps.traceLetter = [&](qint32, quint8 letter) {
        traced.append(letter);
        mot = " ";
        lettre = ' ';
        posX = 100;
    };

    QVERIFY(wordplacement::composeWord({mot, lettre, posX, largeur}, steps));
    QCOMPARE(traced, QList<quint8>{code("а")});
    QCOMPARE(posX, 115);
}

QTEST_GUILESS_MAIN(TestWordPlacement)
#include "tst_wordplacement.moc"
