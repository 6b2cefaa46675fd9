// SPDX-License-Identifier: GPL-3.0-or-later
// When the dots of a board reach the screen: before a pause that would hold
// them past a frame, as they come during a word, and all of them at its end.
#include "controls/paintbox.h"
#include "windows/sheetfixture.h"

#include <QPaintEvent>
#include <QTest>

namespace {

// Counts the paints of a widget and the area they covered.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget &widget) { widget.installEventFilter(this); }
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

} // namespace

class TestPaintBox : public QObject
{
    Q_OBJECT

private slots:
    void dotIsPaintedBeforeALongPause_data()
    {
        QTest::addColumn<quint32>("delai");
        QTest::newRow("snail") << 10u;
        QTest::newRow("a pause of a frame") << 16u;
    }

    void dotIsPaintedBeforeALongPause()
    {
        QFETCH(quint32, delai);
        TPaintBox box(0x000000);
        box.resize(50, 40);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCoreApplication::processEvents();
        PaintWatch watch(box);

        box.plot(7, 9, 0xFFFFFF);
        // No dispatch: the paint must happen inside the call, before the pause.
        box.showDotsBeforePause(delai);

        QCOMPARE(watch.paints, 1);
        QVERIFY(watch.painted.contains(QPoint(7, 9)));
    }

    void aWordShowsItsDotsWithoutAPaintForEachLetter()
    {
        fixture::Sheet sheet;
        sheet.show();
        QCoreApplication::processEvents();
        const QString word = QStringLiteral("абвгдежзийклмнопрстуфхцчшщ");
        sheet.setText(word);
        PaintWatch watch(sheet.board());

        sheet.window().ButtonOkClick();
        QCoreApplication::processEvents();

        // Every dot left on the board has been painted.
        const QList<QPoint> dots = sheet.dots();
        QVERIFY(dots.size() > word.size() / 2);
        for (const QPoint dot : dots)
            QVERIFY2(watch.painted.contains(dot), qPrintable(QString::number(dot.x())));
        // A paint per letter would be 26; at the rocket speed the word takes
        // a few milliseconds, so the deadline flushes come far fewer.
        QVERIFY2(watch.paints < word.size() / 2, qPrintable(QString::number(watch.paints)));
    }
};

QTEST_MAIN(TestPaintBox)
#include "tst_paintbox.moc"
