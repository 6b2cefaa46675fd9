// SPDX-License-Identifier: GPL-3.0-or-later
// The real program with its real fonts under an X server: the word sheet
// opened from the word image, a word typed with real clicks on the on-screen
// keys, Enter, and the joined word on the screen.
#include "core/cp1251.h"
#include "support/boarddots.h"
#include "support/x11session.h"

#include <QScopeGuard>

using namespace x11;

namespace {

const QSize mainSize(632, 446);
const QSize sheetSize(632, 453);
const QPoint wordImage(286 + 30, 10 + 20);
const QPoint keyboard(107, 76);                   // Panel5, in the sheet
const QRect boardArea(12 + 6, 302 + 6, 596, 127); // PaintBox1, in the sheet
const QRect fieldArea(103 + 4, 18 + 4, 417 - 8, 49 - 8);
const QRgb boardGreen = qRgb(1, 61, 20);
const QRgb cream = qRgb(255, 251, 225);

// The leftmost and rightmost columns of an area that hold a white pixel.
std::pair<int, int> whiteColumns(const QImage &image, const QRect &area)
{
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixel(x, y) == qRgb(255, 255, 255)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The centre of an on-screen key, from its place in the keyboard panel.
QPoint key(int left, int top)
{
    return keyboard + QPoint(left + 12, top + 10);
}

} // namespace

class TestSheetX11 : public QObject
{
    Q_OBJECT

private slots:
    void typedWordIsWrittenJoinedUp();
};

void TestSheetX11::typedWordIsWrittenJoinedUp()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
    const Installation installation(Installation::Fonts::Built);
    QVERIFY2(installation.isComplete(), "the stroke fonts must stand beside the program");
    const auto velisk = installation.start();
    auto stopVelisk = qScopeGuard([&velisk] { stop(*velisk); });

    const auto main = waitForWindow(*velisk, mainSize);
    QVERIFY(main);
    // Mapped is not yet drawn: wait for the word image's picture over the brown window.
    QVERIFY(waitUntil([&] {
        const QImage shot = main->shot();
        return !shot.isNull() && shot.pixel(wordImage) != qRgb(129, 75, 3);
    }));
    click(*main, wordImage);

    const auto sheet = waitForWindow(*velisk, sheetSize);
    QVERIFY(sheet);
    QCOMPARE(sheet->name(), QString("Tramon 1.0 - Velisk"));
    auto sheetShot = [&] { return sheet->shot(); };
    QVERIFY(waitUntil([&] { return pixelsOf(sheetShot(), boardArea, boardGreen) > 0; }));
    QCOMPARE(pixelsOf(sheetShot(), boardArea, qRgb(255, 255, 255)), 0);

    const QPoint m = key(142, 83), a = key(134, 61); // Bouton42 м, Bouton29 а
    for (const QPoint &at : {m, a, m, a})
        click(*sheet, at);
    // Four letters in the field: its cream gives way to their black strokes.
    QVERIFY(waitUntil([&] {
        const QImage shot = sheetShot();
        return pixelsOf(shot, fieldArea, cream) < fieldArea.width() * fieldArea.height() - 100;
    }));

    run("xdotool", {"windowfocus", "--sync", sheet->id});
    run("xdotool", {"key", "Return"});

    // Done once every dot of мама from the fonts beside the program is on the screen.
    const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_BIN_DIR "/"));
    QVERIFY(fonts.complete);
    const int expected = fixture::wordBoardDots(fonts, *cp1251::fromUnicode(QStringLiteral("мама")),
                                                boardArea.size());
    int last = -1;
    QVERIFY2(waitUntil([&] {
                 return (last = pixelsOf(sheetShot(), boardArea, qRgb(255, 255, 255))) == expected;
             }),
             qPrintable(QString("%1 white pixels, %2 expected").arg(last).arg(expected)));
    const QImage shot = sheetShot();
    // The word starts near the pen's start and runs on unbroken for four letters.
    const auto [first, lastColumn] = whiteColumns(shot, boardArea);
    QVERIFY(first - boardArea.left() < 20);
    QVERIFY(lastColumn - first > 40);
    for (int x = first; x <= lastColumn; ++x)
        QVERIFY2(pixelsOf(shot, QRect(x, boardArea.top(), 1, boardArea.height()),
                          qRgb(255, 255, 255)) > 0,
                 qPrintable(QString("no dot in column %1").arg(x - boardArea.left())));

    const QString saveTo = qEnvironmentVariable("VELISK_SHEET_SCREENSHOT");
    if (!saveTo.isEmpty())
        QVERIFY(shot.save(saveTo, "PNG"));
}

QTEST_GUILESS_MAIN(TestSheetX11)
#include "tst_sheet_x11.moc"
