// SPDX-License-Identifier: GPL-3.0-or-later
// The alphabet every part of Velisk shares: the capitals in the board's order,
// the small letter of each, the non-letters, the forms and their font files.
#include "core/alphabet.h"
#include "core/cp1251.h"

#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(alphabet::Form)

namespace {

template <std::size_t N> QString spelled(const std::array<quint8, N> &codes)
{
    QString text;
    for (quint8 code : codes)
        text += cp1251::toUnicode(code);
    return text;
}

quint8 code(const QString &character)
{
    return quint8(cp1251::fromUnicode(character).value().at(0));
}

} // namespace

class TestAlphabet : public QObject
{
    Q_OBJECT

private slots:
    void lettersInTheBoardsOrder();
    void smallAndCapital_data();
    void smallAndCapital();
    void everyCodeHasOneKind();
    void lettersByRisingCode();
    void punctuationIsTheNonLettersButTheSpace();
    void fontFileOfEachForm_data();
    void fontFileOfEachForm();
};

void TestAlphabet::lettersInTheBoardsOrder()
{
    QCOMPARE(spelled(alphabet::capitals), QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"));
    QCOMPARE(spelled(alphabet::smallLetters), QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"));
    // The letters called by name.
    QCOMPARE(alphabet::capitalA, code("А"));
    QCOMPARE(alphabet::capitalYa, code("Я"));
    QCOMPARE(alphabet::capitalYo, code("Ё"));
    QCOMPARE(alphabet::smallYo, code("ё"));
}

void TestAlphabet::smallAndCapital_data()
{
    QTest::addColumn<QString>("capital");
    QTest::addColumn<QString>("small");
    QTest::newRow("Ё, whose code stands apart") << "Ё"
                                                << "ё";
    QTest::newRow("Е, before Ё") << "Е"
                                 << "е";
    QTest::newRow("Ж, after Ё") << "Ж"
                                << "ж";
    QTest::newRow("А, the first code") << "А"
                                       << "а";
    QTest::newRow("Я, the last code") << "Я"
                                      << "я";
}

void TestAlphabet::smallAndCapital()
{
    QFETCH(QString, capital);
    QFETCH(QString, small);
    QCOMPARE(alphabet::smallOf(code(capital)), code(small));
    QCOMPARE(alphabet::capitalOf(code(small)), code(capital));
    QVERIFY(alphabet::isCapital(code(capital)));
    QVERIFY(!alphabet::isSmall(code(capital)));
    QVERIFY(alphabet::isSmall(code(small)));
    QVERIFY(!alphabet::isCapital(code(small)));
}

void TestAlphabet::everyCodeHasOneKind()
{
    const QSet<quint8> capitals(alphabet::capitals.begin(), alphabet::capitals.end());
    const QSet<quint8> smalls(alphabet::smallLetters.begin(), alphabet::smallLetters.end());
    QCOMPARE(capitals.size(), 33);
    QCOMPARE(smalls.size(), 33);
    for (int c = 0; c < 256; ++c) {
        const auto code = quint8(c);
        const QByteArray where = QByteArray::number(c);
        QCOMPARE(alphabet::isCapital(code), capitals.contains(code));
        QCOMPARE(alphabet::isSmall(code), smalls.contains(code));
        QCOMPARE(alphabet::isLetter(code), capitals.contains(code) || smalls.contains(code));
        QVERIFY2(!(alphabet::isLetter(code) && alphabet::isNonLetter(code)), where.constData());
        const QChar character = cp1251::toUnicode(code);
        if (alphabet::isLetter(code))
            QVERIFY2(character.script() == QChar::Script_Cyrillic && character.isLetter(),
                     where.constData());
    }
}

void TestAlphabet::lettersByRisingCode()
{
    const QList<quint8> letters = alphabet::lettersByCode();
    QCOMPARE(letters.size(), 66);
    QCOMPARE(letters.first(), code("Ё"));
    QCOMPARE(letters.at(1), code("ё"));
    QCOMPARE(letters.at(2), code("А"));
    QCOMPARE(letters.last(), code("я"));
    for (qsizetype i = 1; i < letters.size(); ++i)
        QVERIFY(letters[i - 1] < letters[i]);
}

void TestAlphabet::punctuationIsTheNonLettersButTheSpace()
{
    const QList<quint8> codes = alphabet::punctuationCodes();
    QCOMPARE(codes.size(), 53);
    QVERIFY(!codes.contains(quint8(' ')));
    for (int c = 0; c < 256; ++c)
        QCOMPARE(codes.contains(quint8(c)), c != ' ' && alphabet::isNonLetter(quint8(c)));
    QCOMPARE(codes.first(), quint8('!'));
    QCOMPARE(codes.last(), quint8(187));
}

void TestAlphabet::fontFileOfEachForm_data()
{
    QTest::addColumn<alphabet::Form>("form");
    QTest::addColumn<QString>("file");
    QTest::newRow("isolated") << alphabet::Form::Isolated << "AnimSans.pol";
    QTest::newRow("initial") << alphabet::Form::Initial << "AnimSans1.pol";
    QTest::newRow("final") << alphabet::Form::Final << "AnimSans2.pol";
    QTest::newRow("medial") << alphabet::Form::Medial << "AnimAvec.pol";
    QTest::newRow("punctuation") << alphabet::Form::Punctuation << "AnimPonctu.pol";
}

void TestAlphabet::fontFileOfEachForm()
{
    QFETCH(alphabet::Form, form);
    QFETCH(QString, file);
    QCOMPARE(QString::fromLatin1(alphabet::fontFileName(form)), file);
    QCOMPARE(std::count(alphabet::forms.begin(), alphabet::forms.end(), form), 1);
}

QTEST_GUILESS_MAIN(TestAlphabet)
#include "tst_alphabet.moc"
