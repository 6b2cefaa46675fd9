// SPDX-License-Identifier: GPL-3.0-or-later
// The copybook in the real program under an X server: opened with F2 on the
// letter just traced, and written in with a real drag of the pointer.
#include "support/x11session.h"

#include "copybook/copybookpainter.h"
#include "core/fontset.h"
#include "core/strokes.h"

using namespace x11;

namespace {

const QRgb brown = qRgb(129, 75, 3);
const QRgb white = qRgb(255, 255, 255);
const QSize mainWindowSize(632, 446);
// The copybook on the 1024×768 screen: 85 % of its height, its least width.
const QSize copybookSize(1000, 652);
const QRect boardArea(223 + 6, 162 + 6, 173, 143);
constexpr quint8 capitalZhe = 198;
const QPoint zheDisc(262 + 18, 362 + 15);

bool isInk(QRgb pixel)
{
    return qRed(pixel) < 0x60 && qGreen(pixel) < 0x60 && qBlue(pixel) < 0x60;
}

QRect inkIn(const QImage &shot, const QRect &area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(shot.pixel(x, y)))
                ink = ink.united(QRect(x, y, 1, 1));
    return ink;
}

} // namespace

class TestCopybookX11 : public QObject
{
    Q_OBJECT

private slots:
    void openedWithF2AndWrittenWithAMouseDrag()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
        Installation installation(Installation::Fonts::Built);
        QVERIFY(installation.isComplete());
        auto velisk = installation.start();
        const auto main = waitForWindow(*velisk, mainWindowSize);
        QVERIFY(main);
        QVERIFY(waitUntil([&] { return pixelsOf(main->shot(), {560, 300, 1, 1}, brown) == 1; }));

        click(*main, zheDisc);
        QVERIFY(waitUntil([&] { return pixelsOf(main->shot(), boardArea, white) > 0; }));
        run("xdotool", {"windowfocus", "--sync", main->id});
        run("xdotool", {"key", "F2"});
        const auto copybook = waitForWindow(*velisk, copybookSize);
        QVERIFY(copybook);
        QCOMPARE(copybook->name(), QStringLiteral("Cahier - Velisk"));

        // The model is Ж: once written in full, its ink has Ж's proportions,
        // the pen's width added on every side.
        const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_BIN_DIR "/"));
        QVERIFY(fonts.complete);
        QRectF letter;
        for (const Stroke &stroke : letterStrokes(fonts.sans, capitalZhe))
            for (QPointF p : stroke)
                letter = letter.united(QRectF(p, QSizeF(0, 0)));
        const CopybookRuling ruling = copybookRuling(fonts.sans);
        const double pen = CopybookPainter::modelPen * (ruling.baseline - ruling.xHeight);
        const double expected = (letter.width() + pen) / (letter.height() + pen);
        QRect page, model;
        double seen = 0;
        const bool written = waitUntil(
            [&] {
                const QImage shot = copybook->shot();
                page = pageIn(shot);
                if (page.width() < 400)
                    return false;
                model = inkIn(shot, page);
                seen = model.isEmpty() ? 0 : double(model.width()) / model.height();
                return std::abs(seen - expected) < 0.08;
            },
            30000);
        if (!written)
            copybook->shot().save(QDir::temp().filePath("tst_copybook_x11.png"));
        QVERIFY2(written, qPrintable(QStringLiteral("%1 against %2").arg(seen).arg(expected)));
        QVERIFY(model.right() < page.center().x()); // in the model's cell, on the left

        // A real drag across the learner's cell, right of the page's middle.
        QList<QPoint> path;
        for (int i = 0; i <= 12; ++i)
            path << QPoint(page.center().x() + page.width() / 10 + i * page.width() / 60,
                           page.center().y() - 30 + i * 5);
        auto move = [&](QPoint at) {
            const QPoint screen = copybook->origin + at;
            run("xdotool",
                {"mousemove", "--sync", QString::number(screen.x()), QString::number(screen.y())});
        };
        move(path.first());
        run("xdotool", {"mousedown", "1"});
        for (QPoint at : path.mid(1))
            move(at);
        run("xdotool", {"mouseup", "1"});

        auto inkAlong = [&](const QImage &shot) {
            for (QPoint at : path) {
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found = isInk(shot.pixel(at + QPoint(dx, dy)));
                if (!found)
                    return false;
            }
            return true;
        };
        QVERIFY(waitUntil([&] { return inkAlong(copybook->shot()); }));
        // And none beside it, away from the path.
        const QImage shot = copybook->shot();
        QVERIFY(!isInk(shot.pixel(path[6] + QPoint(0, 25))));
        const QString saveTo = qEnvironmentVariable("VELISK_COPYBOOK_SCREENSHOT");
        if (!saveTo.isEmpty())
            shot.save(saveTo, "PNG");
        stop(*velisk);
    }
};

QTEST_MAIN(TestCopybookX11)
#include "tst_copybook_x11.moc"
