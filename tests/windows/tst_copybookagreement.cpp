// SPDX-License-Identifier: GPL-3.0-or-later
// The screen and the paper show one page: the real copybook page grabbed
// offscreen and the printed page rendered by poppler at the same scale, their
// ruled lines and slant guides found in the pixels and compared in x-heights.
#include "support/pdfpages.h"
#include "windows/copybookfixture.h"

#include "copybook/copybookpages.h"
#include "core/cp1251.h"

#include <QFile>

#include <cmath>

using namespace copybook;

namespace {

constexpr quint8 smallO = 0xEE; // о: nothing above its x-height, nothing below its baseline
constexpr double marginMm = 15;

// What the pixels of one ruled line show, in pixels.
struct Ruling
{
    double capital = 0, xHeight = 0, baseline = 0, descender = 0;
    double guideSpacing = 0;  // along a row, the median gap between guides
    double guideAngle = 0;    // degrees from the line, the median of all guides
    double guideThrough = -1; // where a guide crosses the baseline, the nearest to a point
    int guides = 0;

    double xHeightPixels() const { return baseline - xHeight; }
    double inXHeights(double y) const { return (y - baseline) / xHeightPixels(); }
};

double median(QList<double> values)
{
    if (values.isEmpty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The four lines found in the columns left..right, the guides in the upper
// and the lower band, where no letter of о reaches; near: a point of the
// baseline to which the nearest guide's crossing is measured.
Ruling measure(const QImage &image, int left, int right, qsizetype line, double near)
{
    Ruling r;
    const QList<double> rows = pdf::horizontalLines(image, left, right);
    if (rows.size() < 4 * (line + 1) || rows.size() % 4)
        return r;
    r.capital = rows[4 * line];
    r.xHeight = rows[4 * line + 1];
    r.baseline = rows[4 * line + 2];
    r.descender = rows[4 * line + 3];

    QList<double> gaps, angles, crossings;
    // Two rows in each band, a quarter and three quarters down it.
    for (const auto &[top, bottom] : {std::pair{r.capital, r.xHeight}, {r.baseline, r.descender}}) {
        const int high = int(std::lround(top + (bottom - top) / 4));
        const int low = int(std::lround(top + 3 * (bottom - top) / 4));
        const QList<double> upper = pdf::guideCentres(image, high, left, right);
        const QList<double> lower = pdf::guideCentres(image, low, left, right);
        for (qsizetype i = 1; i < upper.size(); ++i)
            gaps.append(upper[i] - upper[i - 1]);
        r.guides = std::max(r.guides, int(upper.size()));
        // The same guide, lower down, is the nearest one to its left.
        for (double x : upper) {
            double best = -1;
            for (double y : lower)
                if (y <= x && (best < 0 || x - y < x - best))
                    best = y;
            if (best < 0 || x - best > r.xHeightPixels() / 2)
                continue;
            angles.append(std::atan2(low - high, x - best) * 180 / M_PI);
            // Followed down (or up) to the baseline.
            const double slope = (x - best) / (low - high);
            crossings.append(best - slope * (r.baseline - low));
        }
    }
    r.guideSpacing = median(gaps);
    r.guideAngle = median(angles);
    for (double x : crossings)
        if (r.guideThrough < 0 || std::abs(x - near) < std::abs(r.guideThrough - near))
            r.guideThrough = x;
    return r;
}

} // namespace

class TestCopybookAgreement : public QObject
{
    Q_OBJECT

private slots:
    void screenAndPaperShowOnePage_data();
    void screenAndPaperShowOnePage();

private:
    QTemporaryDir dir_;
};

void TestCopybookAgreement::screenAndPaperShowOnePage_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("8 mm") << 8;
    QTest::newRow("6 mm") << 6;
    QTest::newRow("4 mm") << 4;
}

// At each printed size the paper is rendered at the screen's pixels per
// x-height, so the same page must show the same pixels' distances.
void TestCopybookAgreement::screenAndPaperShowOnePage()
{
    QFETCH(int, size);
    Window w(smallO);
    // Wide and low: the cells leave the page's left to the ruling alone.
    w.window.resize(1600, 700);
    QTRY_COMPARE(w.window.size(), QSize(1600, 700));
    const PageGeometry &g = w.geometry();
    const CopybookRuling ruling = copybookRuling(shippedFonts().sans);
    const QImage screen = shot(w.page());
    // Left of the model's cell: the paper, the ruling and the guides alone.
    const int screenLeft = int(PageGeometry::pageMargin) + 1;
    const Ruling onScreen =
        measure(screen, screenLeft, int(g.modelCell.left()) - 2, 0, g.modelOrigin.x());

    const double xHeightPixels = g.scale * (ruling.baseline - ruling.xHeight);
    const double dpi = xHeightPixels / size * 25.4;
    const QString path = dir_.filePath(QString("о-%1.pdf").arg(size));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        PageOptions options;
        options.xHeightMm = size;
        QVERIFY(writeCopybookPdf(file, QPageSize(QPageSize::A4),
                                 {{"о", letterStrokes(shippedFonts().sans, smallO), QString()}},
                                 ruling, options));
    }
    const QList<QImage> pages = pdf::render(path, dpi);
    QCOMPARE(pages.size(), 1);
    const QImage &paper = pages.first();
    const int margin = int(std::ceil(marginMm / 25.4 * dpi)) + 1;
    // The last ruled line, empty to copy on; its guides as the first model's.
    const QList<double> rows = pdf::horizontalLines(paper, margin, paper.width() - margin);
    QVERIFY(rows.size() >= 8);
    const Ruling onPaper = measure(paper, margin, paper.width() - margin, rows.size() / 4 - 1, 0);

    const auto said = [&](const char *what, double screenValue, double paperValue) {
        return qPrintable(
            QString("%1: screen %2, paper %3").arg(what).arg(screenValue).arg(paperValue));
    };
    // Both at the scale asked for, within a pixel.
    QVERIFY2(std::abs(onScreen.xHeightPixels() - xHeightPixels) <= 1.5,
             said("x-height", onScreen.xHeightPixels(), xHeightPixels));
    QVERIFY2(std::abs(onPaper.xHeightPixels() - xHeightPixels) <= 1.5,
             said("x-height", xHeightPixels, onPaper.xHeightPixels()));
    // The capital and descender lines at the same heights in x-heights.
    const double pixel = 1.5 / xHeightPixels;
    QVERIFY2(std::abs(onScreen.inXHeights(onScreen.capital) -
                      onPaper.inXHeights(onPaper.capital)) <= pixel,
             said("capital", onScreen.inXHeights(onScreen.capital),
                  onPaper.inXHeights(onPaper.capital)));
    QVERIFY2(std::abs(onScreen.inXHeights(onScreen.descender) -
                      onPaper.inXHeights(onPaper.descender)) <= pixel,
             said("descender", onScreen.inXHeights(onScreen.descender),
                  onPaper.inXHeights(onPaper.descender)));

    // The guides: enough of them to measure, at one spacing in x-heights
    // and one angle.
    QVERIFY2(onScreen.guides >= 2, qPrintable(QString::number(onScreen.guides)));
    QVERIFY2(onPaper.guides >= 10, qPrintable(QString::number(onPaper.guides)));
    const double screenSpacing = onScreen.guideSpacing / onScreen.xHeightPixels();
    const double paperSpacing = onPaper.guideSpacing / onPaper.xHeightPixels();
    QVERIFY2(std::abs(screenSpacing - paperSpacing) <= 0.02,
             said("spacing in x-heights", screenSpacing, paperSpacing));
    QVERIFY2(std::abs(screenSpacing - CopybookPainter::guideSpacing) <= 0.02,
             said("spacing in x-heights", screenSpacing, paperSpacing));
    // The school's 65 degrees to the line on both, whatever the font's slant.
    QVERIFY2(std::abs(onScreen.guideAngle - onPaper.guideAngle) <= 0.5,
             said("angle", onScreen.guideAngle, onPaper.guideAngle));
    QVERIFY2(std::abs(onPaper.guideAngle - 65) <= 0.5, said("angle", 65, onPaper.guideAngle));
    QVERIFY2(std::abs(onScreen.guideAngle - 65) <= 0.5, said("angle", onScreen.guideAngle, 65));
    // On screen a guide crosses the baseline at the model's origin, a whole
    // number of spacings from the one measured.
    const double phase =
        std::fmod(g.modelOrigin.x() - onScreen.guideThrough + 100 * onScreen.guideSpacing,
                  onScreen.guideSpacing);
    QVERIFY2(std::min(phase, onScreen.guideSpacing - phase) <= 1.5,
             said("a guide at the model's origin", onScreen.guideThrough, g.modelOrigin.x()));
    qInfo("%d mm: guides %.3f x-heights apart on screen, %.3f on paper; at %.2f° and %.2f°", size,
          screenSpacing, paperSpacing, onScreen.guideAngle, onPaper.guideAngle);
}

QTEST_MAIN(TestCopybookAgreement)
#include "tst_copybookagreement.moc"
