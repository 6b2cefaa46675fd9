// SPDX-License-Identifier: GPL-3.0-or-later
// The one guard of every event handler: whatever a handler throws ends it and
// is shown in French in the application's error box, and nothing reaches the
// event loop.
#include "windows/sheetfixture.h"

#include "controls/errorguard.h"
#include "core/errors.h"

#include <new>
#include <stdexcept>

class TestErrorGuard : public QObject
{
    Q_OBJECT

private slots:
    void errorIsShownInFrench_data();
    void errorIsShownInFrench();
};

void TestErrorGuard::errorIsShownInFrench_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("the system's own error") << 0 << "Image bitmap incorrecte";
    QTest::newRow("out of memory") << 1 << "Mémoire insuffisante";
    QTest::newRow("the library's English error") << 2 << "Erreur inattendue (vector::at)";
    QTest::newRow("not an exception class") << 3 << "Erreur inattendue";
}

void TestErrorGuard::errorIsShownInFrench()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    fixture::ErrorBoxes boxes;
    bool after = false;

    guarded([&] {
        switch (kind) {
        case 0:
            throw InvalidBitmapError();
        case 1:
            throw std::bad_alloc();
        case 2:
            throw std::out_of_range("vector::at");
        default:
            throw 42;
        }
        after = true;
    });

    QCOMPARE(boxes.messages, QStringList{message});
    QVERIFY(!after);
}

QTEST_MAIN(TestErrorGuard)
#include "tst_errorguard.moc"
