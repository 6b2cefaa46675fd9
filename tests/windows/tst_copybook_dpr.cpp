// SPDX-License-Identifier: GPL-3.0-or-later
// The copybook on a screen of device pixel ratio 2 (run with QT_SCALE_FACTOR=2):
// drawn at the screen's own resolution, never a doubled bitmap.
#include "windows/copybookfixture.h"

using namespace copybook;

class TestCopybookDpr : public QObject
{
    Q_OBJECT

private slots:
    void linesAreOneDevicePixelSharp()
    {
        Window w;
        // Wide and low: the cells leave room at the page's left.
        w.window.resize(1600, 700);
        QTRY_COMPARE(w.window.size(), QSize(1600, 700));
        QCOMPARE(w.page().devicePixelRatioF(), 2.0);
        const QImage page = w.page().grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.size(), w.page().size() * 2);
        const CopybookRuling ruling = copybookRuling(shippedFonts().sans);

        // A column left of the cells: paper, slant guides and the four lines.
        const int x = int(2 * PageGeometry::pageMargin) + 3;
        QList<int> rows;
        for (int y = 0; y < page.height(); ++y)
            if (page.pixel(x, y) == palette::rulingBlue.rgb())
                rows << y;
        QCOMPARE(rows.size(), 4);
        for (int row : rows) {
            QVERIFY(page.pixel(x, row - 1) != palette::rulingBlue.rgb());
            QVERIFY(page.pixel(x, row + 1) != palette::rulingBlue.rgb());
        }
        // Twice as many device pixels a font unit as logical ones.
        const double scale = w.geometry().scale;
        QVERIFY(std::abs((rows[2] - rows[0]) - 2 * scale * (ruling.baseline - ruling.capital)) <=
                2);
    }
};

QTEST_MAIN(TestCopybookDpr)
#include "tst_copybook_dpr.moc"
