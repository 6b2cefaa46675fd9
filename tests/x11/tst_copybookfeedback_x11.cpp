// SPDX-License-Identifier: GPL-3.0-or-later
// The copybook's answer to a real drag of the pointer in the real program:
// along the model of а, traced over, it turns green and ends with stars; the
// shape of another letter turns red and fades away.
#include "support/x11session.h"

#include "copybook/palette.h"

#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/strokes.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace x11;

namespace {

const QRgb white = palette::paper.rgb();
const QRgb faint = palette::faintModel.rgb();
const QRgb green = palette::accepted.rgb();
const QSize mainWindowSize(632, 446);
// The copybook on the 1024×768 screen: 85 % of its height, its least width.
const QSize copybookSize(1000, 652);

bool isInk(QRgb pixel)
{
    return qRed(pixel) < 0x60 && qGreen(pixel) < 0x60 && qBlue(pixel) < 0x60;
}

bool isGold(QRgb pixel)
{
    return qRed(pixel) > 0xE0 && qGreen(pixel) > 0x90 && qGreen(pixel) < 0xC0 &&
           qBlue(pixel) < 0x60;
}

QList<QPoint> pixelsWhere(const QImage &shot, const QRect &area, bool (*test)(QRgb))
{
    QList<QPoint> found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(shot.pixel(x, y)))
                found << QPoint(x, y);
    return found;
}

QRectF boundsOf(const StrokeList &strokes)
{
    QRectF box;
    for (const Stroke &s : strokes)
        for (QPointF p : s)
            box = box.united(QRectF(p, QSizeF(0.001, 0.001)));
    return box;
}

template <typename Test> bool near(const QImage &shot, QPoint at, Test test)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (test(shot.pixel(at + QPoint(dx, dy))))
                return true;
    return false;
}

} // namespace

class TestCopybookFeedbackX11 : public QObject
{
    Q_OBJECT

private slots:
    void dragAlongTheModelAtRepasser()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
        const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_BIN_DIR "/"));
        QVERIFY(fonts.complete);
        const quint8 a = *cp1251::fromUnicode(QChar(u'а'));
        const StrokeList model = letterStrokes(fonts.sans, a);
        QCOMPARE(model.size(), 1);
        const QRectF modelBox = boundsOf(model);

        Installation installation(Installation::Fonts::Built);
        QVERIFY(installation.isComplete());
        auto velisk = installation.start();
        const auto main = waitForWindow(*velisk, mainWindowSize);
        QVERIFY(main);
        run("xdotool", {"windowfocus", "--sync", main->id});
        run("xdotool", {"key", "F2"});
        const auto copybook = waitForWindow(*velisk, copybookSize);
        QVERIFY(copybook);
        run("xdotool", {"windowfocus", "--sync", copybook->id});
        run("xdotool", {"key", "2", "Cyrillic_a"});
        const auto saved = [&](const char *step) {
            const QString path = QDir::temp().filePath("tst_copybookfeedback_x11.png");
            copybook->shot().save(path);
            return QStringLiteral("%1 (the window is in %2)").arg(QLatin1String(step), path);
        };

        // At Repasser the model stands whole in its cell, in ink, and faint
        // in the learner's cell; its ink has а's proportions.
        QRect page, ink;
        double scale = 0; // logical pixels per font unit, as the page is laid out
        QVERIFY2(
            waitUntil(
                [&] {
                    const QImage shot = copybook->shot();
                    page = pageIn(shot);
                    if (page.width() < 400)
                        return false;
                    const QList<QPoint> dark =
                        pixelsWhere(shot, page.adjusted(0, 0, -page.width() / 2, 0), isInk);
                    ink = QRect();
                    for (QPoint p : dark)
                        ink = ink.united(QRect(p, QSize(1, 1)));
                    // The model's pen is one font unit wide.
                    scale = ink.height() / (modelBox.height() + 1.0);
                    return !ink.isEmpty() &&
                           std::abs(double(ink.width()) / ink.height() -
                                    (modelBox.width() + 1.0) / (modelBox.height() + 1.0)) < 0.1 &&
                           !pixelsWhere(shot, page.adjusted(page.width() / 2, 0, 0, 0), [](QRgb p) {
                                return p == faint;
                            }).isEmpty();
                },
                30000),
            qPrintable(saved("the model of а at Repasser")));

        // Where the faint copy lies: the model's ink moved along the row to
        // where the most of it falls on faint pixels.
        const QImage shot = copybook->shot();
        const QList<QPoint> dark = pixelsWhere(shot, ink, isInk);
        int shift = 0, best = -1;
        for (int dx = page.width() / 4; dx < page.width(); ++dx) {
            int hits = 0;
            for (QPoint p : dark)
                hits += shot.rect().contains(p + QPoint(dx, 0)) &&
                        shot.pixel(p + QPoint(dx, 0)) == faint;
            if (hits > best) {
                best = hits;
                shift = dx;
            }
        }
        QVERIFY2(best > dark.size() / 3,
                 qPrintable(QString("%1 of %2").arg(best).arg(dark.size())));
        const QPointF origin = QRectF(ink).center() - modelBox.center() * scale + QPointF(shift, 0);

        const auto drag = [&](const Stroke &stroke) {
            QList<QPoint> path;
            for (qsizetype i = 0; i < stroke.size(); i += 3)
                path << (origin + stroke[i] * scale).toPoint();
            path << (origin + stroke.last() * scale).toPoint();
            // xdotool's --sync waits for the pointer to move, for ever if it
            // is already there: no point twice in a row.
            path.erase(std::unique(path.begin(), path.end()), path.end());
            const auto move = [&](QPoint at) {
                const QPoint screen = copybook->origin + at;
                run("xdotool", {"mousemove", "--sync", QString::number(screen.x()),
                                QString::number(screen.y())});
            };
            move(path.first());
            run("xdotool", {"mousedown", "1"});
            for (QPoint at : path.mid(1))
                move(at);
            run("xdotool", {"mouseup", "1"});
            return path;
        };
        const auto alongWhere = [&](const QList<QPoint> &path, auto matches) {
            const QImage now = copybook->shot();
            int found = 0;
            for (QPoint at : path)
                found += near(now, at, matches);
            return found > path.size() * 3 / 4;
        };
        const auto along = [&](const QList<QPoint> &path, QRgb colour) {
            return alongWhere(path, [colour](QRgb p) { return p == colour; });
        };
        // A rejected stroke is at its full red for one frame only, then fades
        // into the page: a loaded machine's screenshot may come a few frames
        // later, so any stage of the fade counts, as long as it is still red.
        const auto fadingRed = [](QRgb p) {
            return qRed(p) > qGreen(p) + 40 && qRed(p) > qBlue(p) + 40;
        };

        const QList<QPoint> right = drag(model.first());
        QVERIFY2(waitUntil([&] { return along(right, green); }), qPrintable(saved("green")));
        QVERIFY(waitUntil([&] {
            return !pixelsWhere(copybook->shot(), copybook->shot().rect(), isGold).isEmpty();
        }));
        const QString progress = installation.dataPath() + "/velisk/progress.json";
        QVERIFY2(waitUntil([&] { return QFile::exists(progress); }), qPrintable(progress));
        QFile file(progress);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll().replace(" ", "").contains("\"stars\":3"), qPrintable(progress));

        // Another letter's shape, written where а is: red, then gone.
        run("xdotool", {"key", "Delete"});
        QVERIFY2(waitUntil([&] { return !along(right, green); }), qPrintable(saved("cleared")));
        const StrokeList other = letterStrokes(fonts.sans, *cp1251::fromUnicode(QChar(u'г')));
        Stroke moved;
        const QPointF by = modelBox.topLeft() - boundsOf(other).topLeft();
        for (QPointF p : other.first())
            moved << p + by;
        const QList<QPoint> wrong = drag(moved);
        QVERIFY2(waitUntil([&] { return alongWhere(wrong, fadingRed); }), qPrintable(saved("red")));
        QVERIFY2(waitUntil([&] {
                     const QImage now = copybook->shot();
                     for (QPoint at : wrong)
                         if (near(now, at, [](QRgb p) { return qRed(p) > qGreen(p) + 0x40; }))
                             return false;
                     return true;
                 }),
                 qPrintable(saved("faded")));
        stop(*velisk);
    }
};

QTEST_MAIN(TestCopybookFeedbackX11)
#include "tst_copybookfeedback_x11.moc"
