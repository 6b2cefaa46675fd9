// SPDX-License-Identifier: GPL-3.0-or-later
// Printed copybook pages, written as PDF with the program's own fonts and read
// back through poppler's tools: paper, ruling at real size, ink, dots, margins
// and page breaks.
#include "support/pdfpages.h"

#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/strokes.h"
#include "copybook/copybookpages.h"
#include "copybook/pagesize.h"

#include <QFile>
#include <QPrinter>
#include <QTest>

#include <cmath>

namespace {

constexpr double marginMm = 15;
constexpr int fineDpi = 254; // a pixel is a tenth of a millimetre
const QString longWord = QStringLiteral("высокопревосходительство");

enum class Kind
{
    Model,
    Tracing,
    Empty
};

// One ruled line of a page: its four blue lines, in pixels from the top.
struct Ruled
{
    double capital, xHeight, baseline, descender;
};

} // namespace

class TestCopybookPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paperOfTheLocale_data();
    void paperOfTheLocale();
    void pageSizeInPoints_data();
    void pageSizeInPoints();
    void blocksOfLines_data();
    void blocksOfLines();
    void rulingAtItsRealSize_data();
    void rulingAtItsRealSize();
    void slantedGuides();
    void nothingOutsideTheMargins_data();
    void nothingOutsideTheMargins();
    void longWordWrittenSmallerToFit();
    void alphabetPagesHoldWholeBlocks();
    void vectorPathsOnly_data();
    void vectorPathsOnly();
    void printerGetsTheSamePages();

private:
    QString write(const QStringList &texts, int size = 8,
                  const QPageSize &paper = QPageSize(QPageSize::A4));
    QList<Ruled> ruledLines(const QImage &page, int dpi) const;
    Kind kindOf(const QImage &page, const Ruled &line, int dpi) const;

    FontFiles fonts_;
    CopybookRuling ruling_;
    QTemporaryDir dir_;
    int written_ = 0;
};

void TestCopybookPages::initTestCase()
{
    fonts_ = loadFontFiles(QStringLiteral(VELISK_BIN_DIR "/"));
    QVERIFY(fonts_.complete);
    ruling_ = copybookRuling(fonts_.sans);
    QVERIFY(ruling_.xHeight < ruling_.baseline);
    QVERIFY(dir_.isValid());
}

QString TestCopybookPages::write(const QStringList &texts, int size, const QPageSize &paper)
{
    QList<PageModel> models;
    for (const QString &text : texts)
        models.append({text, wordStrokes(fonts_, *cp1251::fromUnicode(text))});
    QString path = dir_.filePath(QString("pages-%1.pdf").arg(++written_));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    PageOptions options;
    options.xHeightMm = size;
    if (!writeCopybookPdf(file, paper, models, ruling_, options))
        return {};
    return path;
}

QList<Ruled> TestCopybookPages::ruledLines(const QImage &page, int dpi) const
{
    const double perMm = dpi / 25.4;
    const QList<double> lines = pdf::horizontalLines(page, int(marginMm * perMm) + 2,
                                                     page.width() - int(marginMm * perMm) - 3);
    QList<Ruled> ruled;
    for (qsizetype i = 0; i + 3 < lines.size(); i += 4)
        ruled.append({lines[i], lines[i + 1], lines[i + 2], lines[i + 3]});
    return lines.size() % 4 ? QList<Ruled>() : ruled;
}

Kind TestCopybookPages::kindOf(const QImage &page, const Ruled &line, int dpi) const
{
    const int side = int(marginMm * dpi / 25.4);
    const QRect band(QPoint(side, int(line.capital) + 2),
                     QPoint(page.width() - side, int(line.descender) - 1));
    if (pdf::count(page, band, pdf::isInk) > 0)
        return Kind::Model;
    return pdf::count(page, band, pdf::isGrey) > 0 ? Kind::Tracing : Kind::Empty;
}

void TestCopybookPages::paperOfTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("France") << "fr_FR" << QPageSize::A4;
    QTest::newRow("Belgium") << "fr_BE" << QPageSize::A4;
    QTest::newRow("Quebec") << "fr_CA" << QPageSize::Letter;
    QTest::newRow("United States") << "en_US" << QPageSize::Letter;
    QTest::newRow("United Kingdom") << "en_GB" << QPageSize::A4;
    QTest::newRow("Mexico") << "es_MX" << QPageSize::Letter;
    QTest::newRow("Russia") << "ru_RU" << QPageSize::A4;
    QTest::newRow("C") << "C" << QPageSize::A4;
}

void TestCopybookPages::paperOfTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QPageSize::PageSizeId, paper);
    QCOMPARE(paperFor(QLocale(locale)).id(), paper);
}

void TestCopybookPages::pageSizeInPoints_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QSizeF>("points");
    QTest::newRow("A4") << QPageSize::A4 << QSizeF(210 / 25.4 * 72, 297 / 25.4 * 72);
    QTest::newRow("Letter") << QPageSize::Letter << QSizeF(612, 792);
}

void TestCopybookPages::pageSizeInPoints()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QSizeF, points);
    const QString path = write({"мама"}, 8, QPageSize(paper));
    QVERIFY(!path.isEmpty());
    const pdf::Info info = pdf::info(path);
    QCOMPARE(info.pages, 1);
    QVERIFY2(
        std::abs(info.pointSize.width() - points.width()) < 1 &&
            std::abs(info.pointSize.height() - points.height()) < 1,
        qPrintable(QString("%1 x %2").arg(info.pointSize.width()).arg(info.pointSize.height())));
}

void TestCopybookPages::blocksOfLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("Ж at 8 mm") << "Ж" << 8;
    QTest::newRow("мама at 8 mm") << "мама" << 8;
    QTest::newRow("мама at 6 mm") << "мама" << 6;
    QTest::newRow("й at 4 mm") << "й" << 4;
}

// The first line in ink with orange start marks, then a third of the block in
// grey dots, then empty ruled lines.
void TestCopybookPages::blocksOfLines()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    const QString path = write({text}, size);
    const QList<QImage> pages = pdf::render(path, fineDpi);
    QCOMPARE(pages.size(), 1);
    const QImage &page = pages.first();
    const QList<Ruled> lines = ruledLines(page, fineDpi);
    QVERIFY(lines.size() >= 3);

    const int side = int(marginMm * fineDpi / 25.4);
    int tracing = 0, empty = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Kind kind = kindOf(page, lines[i], fineDpi);
        const QRect band(QPoint(side, int(lines[i].capital) - 20),
                         QPoint(page.width() - side, int(lines[i].descender)));
        if (i == 0) {
            QCOMPARE(kind, Kind::Model);
            QVERIFY(pdf::count(page, band, pdf::isOrange) > 0);
            continue;
        }
        QCOMPARE(pdf::count(page, band, pdf::isOrange), 0);
        if (kind == Kind::Tracing) {
            QCOMPARE(empty, 0); // tracing lines come before the empty ones
            ++tracing;
            // Dots, not a line: many separate grey spots along the model.
            QVERIFY2(pdf::spots(page, band, pdf::isGrey) > 40, qPrintable(QString::number(i)));
        } else {
            QCOMPARE(kind, Kind::Empty);
            ++empty;
        }
    }
    QCOMPARE(tracing, int(lines.size()) / 3);
    QVERIFY(empty > 0);
}

void TestCopybookPages::rulingAtItsRealSize_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("8 mm") << 8;
    QTest::newRow("6 mm") << 6;
    QTest::newRow("4 mm") << 4;
}

// Measured on paper: the x-height is the size asked for, the capital and
// descender lines stand where the font's letters reach, lines follow one
// another at one pitch, all within a pixel.
void TestCopybookPages::rulingAtItsRealSize()
{
    QFETCH(int, size);
    const QList<QImage> pages = pdf::render(write({"мама"}, size), fineDpi);
    QCOMPARE(pages.size(), 1);
    const QList<Ruled> lines = ruledLines(pages.first(), fineDpi);
    QVERIFY(lines.size() >= 3);

    const double perMm = fineDpi / 25.4;
    const double perUnit = size * perMm / (ruling_.baseline - ruling_.xHeight);
    const double pitch = lines[1].baseline - lines[0].baseline;
    for (const Ruled &line : lines) {
        QVERIFY(std::abs(line.baseline - line.xHeight - size * perMm) <= 1);
        QVERIFY(std::abs(line.baseline - line.capital -
                         (ruling_.baseline - ruling_.capital) * perUnit) <= 1);
        QVERIFY(std::abs(line.descender - line.baseline -
                         (ruling_.descender - ruling_.baseline) * perUnit) <= 1);
    }
    for (qsizetype i = 1; i < lines.size(); ++i)
        QVERIFY(std::abs(lines[i].baseline - lines[i - 1].baseline - pitch) <= 1);
    QVERIFY(lines.first().capital > marginMm * perMm);
    QVERIFY(lines.last().descender < pages.first().height() - marginMm * perMm);
}

// The pale guides lean as the letters do: each guide's top stands the font's
// slant times the line's height to the right of its foot.
void TestCopybookPages::slantedGuides()
{
    const QList<QImage> pages = pdf::render(write({"ж"}, 8), fineDpi);
    QCOMPARE(pages.size(), 1);
    const QImage &page = pages.first();
    const QList<Ruled> lines = ruledLines(page, fineDpi);
    QVERIFY(lines.size() >= 3);
    const Ruled &line = lines.last();
    QCOMPARE(kindOf(page, line, fineDpi), Kind::Empty);

    const auto guideCentres = [&](int y) {
        QList<double> centres;
        int runStart = -1;
        for (int x = 0; x <= page.width(); ++x) {
            const bool blue = x < page.width() && pdf::isBlue(page.pixel(x, y));
            if (blue && runStart < 0)
                runStart = x;
            if (!blue && runStart >= 0) {
                centres.append((runStart + x - 1) / 2.0);
                runStart = -1;
            }
        }
        return centres;
    };
    const int low = int(line.baseline + line.descender) / 2;
    const int high = int(line.capital + line.xHeight) / 2;
    const QList<double> feet = guideCentres(low);
    const QList<double> tops = guideCentres(high);
    QVERIFY(feet.size() >= 5);
    int matched = 0;
    for (double foot : feet) {
        const double expected = foot + ruling_.slant * (low - high);
        matched += std::any_of(tops.begin(), tops.end(),
                               [&](double top) { return std::abs(top - expected) <= 1.5; });
    }
    QVERIFY2(matched >= int(feet.size()) - 2,
             qPrintable(QString("%1 of %2").arg(matched).arg(feet.size())));
}

void TestCopybookPages::nothingOutsideTheMargins_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("size");
    QTest::newRow("Ж") << QStringList{"Ж"} << 8;
    QTest::newRow("a word too long for the line") << QStringList{longWord} << 8;
    QTest::newRow("letters and words at 4 mm")
        << QStringList{"Щ", "щ", "Здравствуйте", "объявление", "Ё", "Й", "ду", "ру"} << 4;
}

void TestCopybookPages::nothingOutsideTheMargins()
{
    QFETCH(QStringList, texts);
    QFETCH(int, size);
    const QList<QImage> pages = pdf::render(write(texts, size), 100);
    QVERIFY(!pages.isEmpty());
    for (const QImage &page : pages) {
        const int margin = int(std::floor(marginMm * 100 / 25.4)) - 1;
        const QRect inside(QPoint(margin, margin),
                           QPoint(page.width() - 1 - margin, page.height() - 1 - margin));
        int outside = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                outside += !inside.contains(x, y) && !pdf::isWhite(page.pixel(x, y));
        QCOMPARE(outside, 0);
        QVERIFY(pdf::count(page, inside, pdf::isInk) > 0);
    }
}

// Written at full size the word would overrun the line: it is written smaller,
// ruling and all, and its ink spans the line without being cut.
void TestCopybookPages::longWordWrittenSmallerToFit()
{
    const QList<QImage> pages = pdf::render(write({longWord}, 8), fineDpi);
    QCOMPARE(pages.size(), 1);
    const QImage &page = pages.first();
    const QList<Ruled> lines = ruledLines(page, fineDpi);
    QVERIFY(!lines.isEmpty());
    const double perMm = fineDpi / 25.4;
    const double xHeight = lines.first().baseline - lines.first().xHeight;
    QVERIFY2(xHeight < 8 * perMm - 2, qPrintable(QString::number(xHeight / perMm)));
    QVERIFY(xHeight > 4 * perMm);

    int leftmost = page.width(), rightmost = -1;
    const Ruled &model = lines.first();
    for (int y = int(model.capital) - 20; y < int(model.descender) + 20; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (pdf::isInk(page.pixel(x, y))) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    const double content = page.width() - 2 * marginMm * perMm;
    QVERIFY(leftmost >= marginMm * perMm);
    QVERIFY(rightmost <= page.width() - marginMm * perMm);
    QVERIFY2(rightmost - leftmost > 0.9 * content,
             qPrintable(QString::number(rightmost - leftmost)));
}

// Every letter of the alphabet, capital and small: many pages, each holding
// whole blocks (a model line, its tracing lines, its empty lines), every page
// but the last as full as the first, and each letter's model once.
void TestCopybookPages::alphabetPagesHoldWholeBlocks()
{
    QStringList letters;
    for (std::size_t i = 0; i < alphabet::capitals.size(); ++i)
        for (quint8 code : {alphabet::capitals[i], alphabet::smallLetters[i]})
            letters.append(cp1251::toUnicode(code));
    QCOMPARE(letters.size(), 66);
    const QString path = write(letters, 4);
    const QList<QImage> pages = pdf::render(path, 100);
    QCOMPARE(pdf::info(path).pages, int(pages.size()));
    QVERIFY(pages.size() > 1);

    int models = 0;
    qsizetype firstPageBlocks = -1;
    qsizetype blockLines = -1;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QList<Ruled> lines = ruledLines(pages[p], 100);
        QVERIFY2(!lines.isEmpty(), qPrintable(QString("page %1").arg(p + 1)));
        QList<qsizetype> blockStarts;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Kind kind = kindOf(pages[p], lines[i], 100);
            if (kind == Kind::Model)
                blockStarts.append(i);
            // A page never opens on the rest of a block begun on the page before.
            if (i == 0)
                QCOMPARE(kind, Kind::Model);
        }
        blockStarts.append(lines.size());
        for (qsizetype b = 0; b + 1 < blockStarts.size(); ++b) {
            const qsizetype length = blockStarts[b + 1] - blockStarts[b];
            if (blockLines < 0)
                blockLines = length;
            QCOMPARE(length, blockLines);
        }
        const qsizetype blocks = blockStarts.size() - 1;
        models += int(blocks);
        if (firstPageBlocks < 0)
            firstPageBlocks = blocks;
        if (p + 1 < pages.size())
            QCOMPARE(blocks, firstPageBlocks);
        else
            QVERIFY(blocks <= firstPageBlocks);
    }
    QCOMPARE(models, 66);
}

void TestCopybookPages::vectorPathsOnly_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("мама") << QStringList{"мама"};
    QTest::newRow("Ж ж Щ щ") << QStringList{"Ж", "ж", "Щ", "щ"};
}

void TestCopybookPages::vectorPathsOnly()
{
    QFETCH(QStringList, texts);
    const QString path = write(texts, 6);
    QVERIFY(pdf::info(path).pages > 0);
    int exitCode = -1;
    pdf::tool("pdfimages", {"-list", path}, &exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(pdf::images(path), QStringList());
}

// A printer has a resolution and margins of its own; the pages it is given
// are the PDF writer's, line for line.
void TestCopybookPages::printerGetsTheSamePages()
{
    const QStringList texts{"Ж", "ж", "мама"};
    const QString written = write(texts, 6);
    QList<PageModel> models;
    for (const QString &text : texts)
        models.append({text, wordStrokes(fonts_, *cp1251::fromUnicode(text))});
    const QString printed = dir_.filePath("printed.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setResolution(600); // a common printer's, half the PDF writer's
        printer.setPageSize(QPageSize(QPageSize::A4));
        PageOptions options;
        options.xHeightMm = 6;
        QVERIFY(paintCopybookPages(printer, models, ruling_, options));
    }
    const QList<QImage> fromWriter = pdf::render(written, 100);
    const QList<QImage> fromPrinter = pdf::render(printed, 100);
    QCOMPARE(fromPrinter.size(), fromWriter.size());
    for (qsizetype p = 0; p < fromWriter.size(); ++p) {
        const QList<Ruled> expected = ruledLines(fromWriter[p], 100);
        const QList<Ruled> got = ruledLines(fromPrinter[p], 100);
        QCOMPARE(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            QVERIFY(std::abs(got[i].baseline - expected[i].baseline) <= 1);
            QCOMPARE(kindOf(fromPrinter[p], got[i], 100), kindOf(fromWriter[p], expected[i], 100));
        }
    }
}

QTEST_MAIN(TestCopybookPages)
#include "tst_copybookpages.moc"
