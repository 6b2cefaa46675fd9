// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors.h"
#include "core/numbers.h"

#include <QTest>

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void converts_data();
    void converts();
    void refuses_data();
    void refuses();
};

void TestNumbers::converts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint32>("value");

    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("width") << QByteArray("24") << 24;
    QTest::newRow("negative") << QByteArray("-12") << -12;
    QTest::newRow("leading spaces") << QByteArray("   7") << 7;
    QTest::newRow("plus sign") << QByteArray("+7") << 7;
    QTest::newRow("leading zeros") << QByteArray("0007") << 7;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << qint32(-2147483647 - 1);
    QTest::newRow("dollar hex") << QByteArray("$1F") << 31;
    QTest::newRow("0x hex") << QByteArray("0x1f") << 31;
    QTest::newRow("0X hex") << QByteArray("0XFF") << 255;
    QTest::newRow("negative hex") << QByteArray("-$10") << -16;
    QTest::newRow("hex uses all 32 bits") << QByteArray("$FFFFFFFF") << -1;
}

void TestNumbers::converts()
{
    QFETCH(QByteArray, text);
    QFETCH(qint32, value);
    QCOMPARE(parseInteger(text), value);
}

void TestNumbers::refuses_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("spaces only") << QByteArray("  ");
    QTest::newRow("sign only") << QByteArray("-");
    QTest::newRow("trailing space") << QByteArray("12 ");
    QTest::newRow("letters after digits") << QByteArray("12a");
    QTest::newRow("two signs") << QByteArray("--1");
    QTest::newRow("decimal point") << QByteArray("1.5");
    QTest::newRow("just above the range") << QByteArray("2147483648");
    QTest::newRow("just below the range") << QByteArray("-2147483649");
    QTest::newRow("far above the range") << QByteArray("99999999999999999999");
    QTest::newRow("hex beyond 32 bits") << QByteArray("$100000000");
    QTest::newRow("hex prefix alone") << QByteArray("$");
    QTest::newRow("bad hex digit") << QByteArray("0x1G");
    QTest::newRow("tab") << QByteArray("\t1");
    QTest::newRow("Cyrillic byte") << QByteArray("1\xC0");
}

void TestNumbers::refuses()
{
    QFETCH(QByteArray, text);
    try {
        parseInteger(text);
        QFAIL("no error raised");
    } catch (const ConversionError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("'%1' n'est pas une valeur entière correcte")
                     .arg(QString::fromLatin1(text).replace(QChar(0xC0), QChar(0x0410))));
    }
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
