// SPDX-License-Identifier: GPL-3.0-or-later
// The copybook's painter draws a letter's model as its curve: the same page as
// the curve of the letter models drawn straight from its Bézier segments, with
// no step of the records' dots, on screen and on paper alike.
#include "copybook/copybookpainter.h"
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/lettermodel.h"
#include "core/strokes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

namespace {

constexpr double scale = 3; // the copybook's 3 pixels a unit
const QPointF origin(20, -60);

QImage blank()
{
    QImage image(260, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The pixels whose grey differs by more than a third, and the pixels inked
// in either image.
std::pair<int, int> differing(const QImage &a, const QImage &b)
{
    int differ = 0, ink = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
            differ += std::abs(ga - gb) > 85;
            ink += ga < 128 || gb < 128;
        }
    return {differ, ink};
}

} // namespace

class TestModelPath : public QObject
{
    Q_OBJECT

private slots:
    void drawnAsItsCurve_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("paper");
        for (const char *l : {"А", "о", "Щ", "ж"}) {
            QTest::addRow("%s on screen", l) << QString::fromUtf8(l) << false;
            QTest::addRow("%s on paper", l) << QString::fromUtf8(l) << true;
        }
    }

    void drawnAsItsCurve()
    {
        QFETCH(QString, letter);
        QFETCH(bool, paper);
        const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
        QVERIFY(fonts.complete);
        const quint8 code = quint8(cp1251::fromUnicode(letter)->at(0));
        const CopybookRuling ruling = copybookRuling(fonts.sans);
        const ModelLetter *model =
            LetterModels::shipped().find(QStringLiteral("AnimSans.pol"), code);
        QVERIFY(model);

        QImage painted = blank();
        {
            QPainter p(&painted);
            CopybookPainter(p, ruling, scale,
                            paper ? CopybookLook::paper() : CopybookLook::screen())
                .paintModel(origin, letterStrokes(fonts.sans, code), Qt::black);
        }
        // The same curve, straight from its segments, with a school pen: 7.5 %
        // of the x-height.
        const QPen pen(Qt::black, 0.075 * (ruling.baseline - ruling.xHeight) * scale, Qt::SolidLine,
                       Qt::RoundCap, Qt::RoundJoin);
        const auto direct = [&](const auto &addStroke) {
            QImage image = blank();
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(pen);
            p.translate(origin);
            p.scale(scale, scale);
            p.setPen(QPen(pen.color(), pen.widthF() / scale, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            for (const ModelStroke &stroke : model->strokes) {
                QPainterPath path;
                addStroke(path, stroke);
                p.drawPath(path);
            }
            return image;
        };
        const QImage curve = direct([](QPainterPath &path, const ModelStroke &stroke) {
            path.moveTo(stroke.first().segments.first().p0);
            for (const ModelElement &element : stroke)
                for (const ModelSegment &s : element.segments)
                    path.cubicTo(s.c1, s.c2, s.p3);
            if (path.elementCount() == 4 && path.boundingRect().isEmpty())
                path.lineTo(stroke.first().segments.first().p0 + QPointF(0.01, 0));
        });
        const auto [differ, ink] = differing(painted, curve);
        QVERIFY(ink > 500);
        QVERIFY2(differ <= ink / 100,
                 qPrintable(QString("%1 of %2 pixels differ from the curve").arg(differ).arg(ink)));

        // The records' dots joined would show their steps: the comparison sees them.
        const QList<QPoint> dots = letterDots(fonts.sans, code);
        QImage stepped = blank();
        {
            QPainter p(&stepped);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(pen);
            for (const Stroke &stroke : strokesOf(dots)) {
                QPolygonF line;
                for (QPointF d : stroke)
                    line << origin + d * scale;
                p.drawPolyline(line);
            }
        }
        const auto [steps, stepInk] = differing(stepped, curve);
        QVERIFY2(steps > stepInk / 20,
                 qPrintable(QString("the dots differ by %1 of %2 pixels").arg(steps).arg(stepInk)));
    }
};

QTEST_MAIN(TestModelPath)
#include "tst_modelpath.moc"
