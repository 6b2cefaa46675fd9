// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1251.h"
#include "core/kerning.h"

#include <QMap>
#include <QTest>

class TestKerning : public QObject
{
    Q_OBJECT

private slots:
    // The whole table, written by letter rather than by code, so a value put
    // on a neighbouring code shows as two failures.
    void everyCode()
    {
        const QMap<QString, int> listed{
            {"ё", -2},  {"д", -3}, {"е", -2}, {"ж", -1}, {"з", -8}, {"л", -4}, {"м", -4},
            {"р", -12}, {"с", -2}, {"т", -1}, {"у", -4}, {"ф", -2}, {"ц", -1}, {"ч", -1},
            {"ш", -1},  {"щ", -1}, {"ы", -1}, {"ь", -1}, {"э", -1}, {"ю", -1}, {"я", -4}};
        QMap<int, int> expected;
        for (auto it = listed.cbegin(); it != listed.cend(); ++it)
            expected.insert(*cp1251::fromUnicode(it.key().at(0)), it.value());
        QCOMPARE(expected.size(), listed.size());

        for (int code = 0; code <= 255; ++code)
            QCOMPARE(kerning(quint8(code)), expected.value(code, 0));
    }
};

QTEST_GUILESS_MAIN(TestKerning)
#include "tst_kerning.moc"
