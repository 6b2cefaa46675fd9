// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251, the 8-bit text of the fonts, the word sheet and the letter codes.
#include "core/cp1251.h"

#include <QSet>
#include <QTest>

class TestCp1251 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteComesBack();
    void characterOfAByte_data();
    void characterOfAByte();
    void textWithACharacterItLacks_data();
    void textWithACharacterItLacks();
};

// Every assigned byte is a character of its own and turns back into itself;
// only 0x98, which the code page leaves unassigned, has none.
void TestCp1251::everyByteComesBack()
{
    QSet<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        const auto byte = quint8(b);
        const QChar character = cp1251::toUnicode(byte);
        const QByteArray where = QByteArray::number(b, 16);
        if (byte == 0x98) {
            QCOMPARE(character, QChar(0xFFFD));
            QVERIFY(!cp1251::fromUnicode(character));
            continue;
        }
        QVERIFY2(!seen.contains(character.unicode()), where.constData());
        seen.insert(character.unicode());
        QCOMPARE(cp1251::fromUnicode(character), std::optional<quint8>(byte));
    }
    QCOMPARE(seen.size(), 255);

    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != 0x98)
            all.append(char(b));
    QCOMPARE(cp1251::fromUnicode(cp1251::toUnicode(all)), std::optional<QByteArray>(all));
}

void TestCp1251::characterOfAByte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("NUL") << 0x00 << 0x0000;
    QTest::newRow("Latin A") << 0x41 << 0x0041;
    QTest::newRow("DEL") << 0x7F << 0x007F;
    QTest::newRow("Ђ") << 0x80 << 0x0402;
    QTest::newRow("euro sign") << 0x88 << 0x20AC;
    QTest::newRow("Ё") << 0xA8 << 0x0401;
    QTest::newRow("not sign") << 0xAC << 0x00AC;
    QTest::newRow("ё") << 0xB8 << 0x0451;
    QTest::newRow("numero sign") << 0xB9 << 0x2116;
    QTest::newRow("ї") << 0xBF << 0x0457;
    QTest::newRow("А") << 0xC0 << 0x0410;
    QTest::newRow("Я") << 0xDF << 0x042F;
    QTest::newRow("а") << 0xE0 << 0x0430;
    QTest::newRow("я") << 0xFF << 0x044F;
}

void TestCp1251::characterOfAByte()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    QCOMPARE(cp1251::toUnicode(quint8(byte)), QChar(char16_t(unicode)));
}

void TestCp1251::textWithACharacterItLacks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("held");
    QTest::newRow("Russian word") << "щётка" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("French é") << "mémé" << false;
    QTest::newRow("replacement character") << QString(QChar(0xFFFD)) << false;
    QTest::newRow("Greek after Russian") << "мама λ" << false;
}

void TestCp1251::textWithACharacterItLacks()
{
    QFETCH(QString, text);
    QFETCH(bool, held);
    const auto bytes = cp1251::fromUnicode(text);
    QCOMPARE(bool(bytes), held);
    if (bytes) {
        QCOMPARE(bytes->size(), text.size());
        QCOMPARE(cp1251::toUnicode(*bytes), text);
    }
}

QTEST_GUILESS_MAIN(TestCp1251)
#include "tst_cp1251.moc"
