// SPDX-License-Identifier: GPL-3.0-or-later
// Words longer than the word board: the drawing widens past the board's edge,
// the view follows the pen and scrolls back; a word that fits is drawn as it
// always was.
#include "windows/sheetfixture.h"

#include "core/composition.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr quint32 teal = 0x808000;

// Every letter 40 pixels wide with four dots along its top: 26 of them run
// far past the 596-pixel board.
const fixture::Record wideLetter{40, 4, "0 0 10 0 20 0 30 0 "};

QImage shown(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool whiteAt(const QImage &image, QPoint at)
{
    return image.rect().contains(at) && image.pixel(at) == qRgb(255, 255, 255);
}

QScrollBar *scrollBarOf(TPaintBox &board)
{
    return board.findChild<QScrollBar *>("ScrollBar");
}

} // namespace

class TestWordBoard : public QObject
{
    Q_OBJECT

private slots:
    void longWordFollowsThePenAndScrollsBack_data();
    void longWordFollowsThePenAndScrollsBack();
    void fittingWordIsDrawnAsBefore();
    void nextWordStartsOnTheBoardAgain();
};

void TestWordBoard::longWordFollowsThePenAndScrollsBack_data()
{
    QTest::addColumn<QString>("scrollBack");
    QTest::newRow("scroll bar") << "scroll bar";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("drag") << "drag";
}

void TestWordBoard::longWordFollowsThePenAndScrollsBack()
{
    QFETCH(QString, scrollBack);
    fixture::Sheet sheet;
    sheet.setFonts({}, {{fixture::code("а"), wideLetter}});
    Form1->Delai = 0; // the rocket
    sheet.show();
    sheet.setText(QString(26, QChar(u'а')));
    TPaintBox &board = sheet.board();

    QTest::keyClick(&sheet.field(), Qt::Key_Return);

    const QList<QPoint> dots = sheet.dots();
    QCOMPARE(dots.size(), 26 * 4);
    const QPoint first = dots.first(), last = dots.last();
    QVERIFY2(last.x() > board.width(), qPrintable(QString::number(last.x())));
    QVERIFY(board.drawingWidth() > last.x());
    // The last letter is in sight, the first has gone out of it on the left.
    const int offset = board.scrollOffset();
    QVERIFY(offset > 0);
    QVERIFY(whiteAt(shown(board), last - QPoint(offset, 0)));
    QVERIFY(first.x() - offset < 0);
    QVERIFY(scrollBarOf(board) && scrollBarOf(board)->isVisible());
    QCOMPARE(scrollBarOf(board)->value(), offset);
    // The baseline runs on to the end of the drawing.
    for (const int x : {board.width() - 2, board.width() + 100, board.drawingWidth() - 3})
        QCOMPARE(board.pixel(x, composition::baselineY), teal);
    QVERIFY(board.pixel(board.drawingWidth() - 2, composition::baselineY) != teal);

    for (int attempt = 0; attempt < 100 && board.scrollOffset() > 0; ++attempt) {
        if (scrollBack == "scroll bar") {
            scrollBarOf(board)->triggerAction(QAbstractSlider::SliderPageStepSub);
        } else if (scrollBack == "wheel") {
            QWheelEvent wheel(QPointF(100, 60), board.mapToGlobal(QPointF(100, 60)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(&board, &wheel);
        } else {
            QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(10, 60));
            QTest::mouseMove(&board, QPoint(400, 60));
            QTest::mouseRelease(&board, Qt::LeftButton, {}, QPoint(400, 60));
        }
    }

    QCOMPARE(board.scrollOffset(), 0);
    QCOMPARE(scrollBarOf(board)->value(), 0);
    QVERIFY(whiteAt(shown(board), first));
    QVERIFY(!whiteAt(shown(board), last - QPoint(offset, 0)));
}

// A word that fits leaves the board exactly as it always was: the backing
// image of the board's own size, shown unscrolled, with no scroll bar; a wheel
// or a drag over it moves nothing.
void TestWordBoard::fittingWordIsDrawnAsBefore()
{
    fixture::Sheet sheet;
    sheet.show();
    sheet.setText("мама");
    TPaintBox &board = sheet.board();

    QTest::keyClick(&sheet.field(), Qt::Key_Return);

    QVERIFY(!sheet.dots().isEmpty());
    QCOMPARE(board.drawingWidth(), board.width());
    QCOMPARE(board.image().size(), board.size());
    QVERIFY(!scrollBarOf(board) || !scrollBarOf(board)->isVisible());
    QWheelEvent wheel(QPointF(100, 60), board.mapToGlobal(QPointF(100, 60)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&board, &wheel);
    QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(400, 60));
    QTest::mouseMove(&board, QPoint(10, 60));
    QTest::mouseRelease(&board, Qt::LeftButton, {}, QPoint(10, 60));
    QCOMPARE(board.scrollOffset(), 0);
    QCOMPARE(shown(board), board.image().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(board.pixel(board.width() - 3, composition::baselineY), teal);
    QVERIFY(board.pixel(board.width() - 2, composition::baselineY) != teal);
}

// After a long word, the next one starts on a board of its own size again.
void TestWordBoard::nextWordStartsOnTheBoardAgain()
{
    fixture::Sheet sheet;
    sheet.setFonts({}, {{fixture::code("а"), wideLetter}});
    sheet.show();
    sheet.setText(QString(26, QChar(u'а')));
    QTest::keyClick(&sheet.field(), Qt::Key_Return);
    QVERIFY(sheet.board().drawingWidth() > sheet.board().width());

    sheet.setText("м");
    QTest::keyClick(&sheet.field(), Qt::Key_Return);

    QCOMPARE(sheet.board().drawingWidth(), sheet.board().width());
    QCOMPARE(sheet.board().scrollOffset(), 0);
    QVERIFY(!scrollBarOf(sheet.board())->isVisible());
    QCOMPARE(sheet.dots().size(), 1);
}

QTEST_MAIN(TestWordBoard)
#include "tst_wordboard.moc"
