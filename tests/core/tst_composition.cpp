// SPDX-License-Identifier: GPL-3.0-or-later
// What a word's composition decides without a window: letters and non-letters,
// where words start and end, the form each letter takes, the pen's advance.
#include "core/alphabet.h"
#include "core/composition.h"
#include "core/cp1251.h"

#include <QTest>

#include <limits>

using composition::Form;

Q_DECLARE_METATYPE(composition::Form)

namespace {

QByteArray bytes(const QString &text)
{
    return cp1251::fromUnicode(text).value();
}

// One letter per character: I isolated, B initial, F final, M medial, P punctuation.
QString formsOf(const QByteArray &word)
{
    QString forms;
    for (qsizetype i = 0; i < word.size(); ++i) {
        switch (composition::formAt(word, i, word.size())) {
        case Form::Isolated:
            forms += 'I';
            break;
        case Form::Initial:
            forms += 'B';
            break;
        case Form::Final:
            forms += 'F';
            break;
        case Form::Medial:
            forms += 'M';
            break;
        case Form::Punctuation:
            forms += 'P';
            break;
        }
    }
    return forms;
}

} // namespace

class TestComposition : public QObject
{
    Q_OBJECT

private slots:
    void nonLetterSetHasItsRanges_data();
    void nonLetterSetHasItsRanges();
    void nonLetterSetHasExactly54Codes();
    void formOfEachCharacter_data();
    void formOfEachCharacter();
    void shorterWordIsNeverReadOutside();
    void penAdvance_data();
    void penAdvance();
    void penMovesWrapping_data();
    void penMovesWrapping();
};

void TestComposition::nonLetterSetHasItsRanges_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("nonLetter");
    QTest::newRow("unit separator") << 31 << false;
    QTest::newRow("space") << 32 << true;
    QTest::newRow("at sign") << 64 << true;
    QTest::newRow("Latin A") << 65 << true;
    QTest::newRow("Latin B") << 66 << false;
    QTest::newRow("Latin Y") << 89 << false;
    QTest::newRow("Latin Z") << 90 << true;
    QTest::newRow("grave accent") << 96 << true;
    QTest::newRow("Latin a") << 97 << true;
    QTest::newRow("Latin b") << 98 << false;
    QTest::newRow("Latin z") << 122 << false;
    QTest::newRow("left brace") << 123 << true;
    QTest::newRow("right brace") << 125 << true;
    QTest::newRow("tilde") << 126 << false;
    QTest::newRow("DEL") << 127 << false;
    QTest::newRow("opening guillemet") << 171 << true;
    QTest::newRow("not sign") << 172 << true;
    QTest::newRow("closing guillemet") << 187 << true;
    QTest::newRow("low double quote") << 132 << true;
    QTest::newRow("ellipsis") << 133 << true;
    QTest::newRow("per mille, beside them") << 137 << false;
    QTest::newRow("left double quote") << 147 << true;
    QTest::newRow("right double quote, not Russian") << 148 << false;
    QTest::newRow("en dash") << 150 << true;
    QTest::newRow("em dash") << 151 << true;
    QTest::newRow("numero sign") << 185 << true;
    QTest::newRow("degree sign") << 176 << false;
    QTest::newRow("soft hyphen") << 173 << false;
    QTest::newRow("Ё") << 168 << false;
    QTest::newRow("ё") << 184 << false;
    QTest::newRow("А") << 192 << false;
    QTest::newRow("я") << 255 << false;
}

void TestComposition::nonLetterSetHasItsRanges()
{
    QFETCH(int, code);
    QFETCH(bool, nonLetter);
    QCOMPARE(alphabet::isNonLetter(quint8(code)), nonLetter);
}

void TestComposition::nonLetterSetHasExactly54Codes()
{
    int members = 0;
    for (int code = 0; code < 256; ++code)
        members += alphabet::isNonLetter(quint8(code)) ? 1 : 0;
    QCOMPARE(members, 54);
}

void TestComposition::formOfEachCharacter_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("forms");
    QTest::newRow("мама") << "мама"
                          << "BMMF";
    QTest::newRow("я, ты: a comma ends no word") << "я, ты"
                                                 << "BPPBF";
    QTest::newRow("я alone") << "я"
                             << "I";
    QTest::newRow("a letter between two spaces") << "ты я ты"
                                                 << "BFPIPBF";
    QTest::newRow("hyphen starts a word but ends none") << "аб-вг"
                                                        << "BMPBF";
    QTest::newRow("digit starts a word but ends none") << "а1б"
                                                       << "BPI";
    QTest::newRow("Latin A, Z and a are non-letters") << "AбZвaг"
                                                      << "PBPBPI";
    QTest::newRow("Latin B and b are letters") << "BбbB"
                                               << "BMMF";
    QTest::newRow("tilde is a letter") << "~б"
                                       << "BF";
    QTest::newRow("not sign is a non-letter") << "¬б"
                                              << "PI";
    QTest::newRow("a control character is a letter") << QString("\x01б") << "BF";
    QTest::newRow("two spaces") << "  "
                                << "PP";
    QTest::newRow("a space before a letter ends the one before") << "аб в"
                                                                 << "BFPI";
    QTest::newRow("мир in French quotes") << "«мир»"
                                          << "PBMMP";
    QTest::newRow("мир in French quotes, spaced") << "« мир »"
                                                  << "PPBMFPP";
    QTest::newRow("мир in Russian quotes") << "„мир“"
                                           << "PBMMP";
    QTest::newRow("an em dash between two words") << "мир — мы"
                                                  << "BMFPPPBF";
    QTest::newRow("an en dash starts the word after it") << "да–нет"
                                                         << "BMPBMF";
    QTest::newRow("an ellipsis after a word") << "да…"
                                              << "BMP";
    QTest::newRow("numero sign before a figure") << "№1"
                                                 << "PP";
}

void TestComposition::formOfEachCharacter()
{
    QFETCH(QString, word);
    QFETCH(QString, forms);
    QCOMPARE(formsOf(bytes(word)), forms);
}

// A nested composition may leave a word shorter than the length the outer one
// started with: the outer one's tests must stay inside the word.
void TestComposition::shorterWordIsNeverReadOutside()
{
    const QByteArray word = bytes("ты");
    QVERIFY(!composition::endsWord(word, 1, 5));
    QCOMPARE(composition::formAt(word, 1, 5), Form::Medial);
    QVERIFY(!composition::startsWord(word, 3));
    QVERIFY(!composition::endsWord(word, 3, 5));
    QVERIFY(composition::endsWord(word, 4, 5));
}

void TestComposition::penAdvance_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("advance");
    QTest::newRow("space, whatever the last width") << 32 << 30 << 15;
    QTest::newRow("letter") << 236 << 16 << 14;
    QTest::newRow("no record found yet") << 236 << 0 << -2;
    QTest::newRow("non-letter other than the space") << 44 << 6 << 4;
    QTest::newRow("most negative width wraps")
        << 236 << std::numeric_limits<int>::min() << std::numeric_limits<int>::max() - 1;
}

void TestComposition::penAdvance()
{
    QFETCH(int, code);
    QFETCH(int, largeur);
    QFETCH(int, advance);
    QCOMPARE(composition::advance(quint8(code), largeur), advance);
}

void TestComposition::penMovesWrapping_data()
{
    // Widths come from the font files, so any 32-bit value reaches the pen.
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    QTest::addColumn<int>("pen");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("moved");
    QTest::newRow("letter") << 10 << 236 << 16 << 24;
    QTest::newRow("most negative width") << 10 << 236 << least << least + 8;
    QTest::newRow("space past the largest pen") << most << 32 << 0 << least + 14;
    QTest::newRow("largest width past the largest pen") << most << 236 << most << -4;
    QTest::newRow("back past the least pen") << least << 236 << 0 << most - 1;
}

void TestComposition::penMovesWrapping()
{
    QFETCH(int, pen);
    QFETCH(int, code);
    QFETCH(int, largeur);
    QFETCH(int, moved);
    QCOMPARE(composition::movePen(pen, quint8(code), largeur), moved);
}

QTEST_GUILESS_MAIN(TestComposition)
#include "tst_composition.moc"
