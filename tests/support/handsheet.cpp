// SPDX-License-Identifier: GPL-3.0-or-later
// A contact sheet of the hand model's attempts, for a person to see that they
// look like handwriting: each row a letter or a word, its model in grey under
// every attempt; careful and ordinary hands over the model and beside it, and
// the ordinary hand writing a letter that looks like it (red).
// handsheet <output.png> [seed]
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/strokes.h"
#include "support/handmodel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QByteArray cp(const char *utf8)
{
    return *cp1251::fromUnicode(QString::fromUtf8(utf8));
}

void draw(QPainter &painter, const StrokeList &strokes, QColor colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    for (const Stroke &s : strokes) {
        QPainterPath path(s.first());
        for (QPointF p : s)
            path.lineTo(p);
        painter.drawPath(path);
    }
}

// The attempt moved back over its model, so that copies beside it can be seen
// against the model too.
StrokeList overModel(const StrokeList &attempt, const StrokeList &model)
{
    QPointF a, m;
    qsizetype na = 0, nm = 0;
    for (const Stroke &s : attempt)
        for (QPointF p : s)
            a += p, ++na;
    for (const Stroke &s : model)
        for (QPointF p : s)
            m += p, ++nm;
    const QPointF shift = m / double(nm) - a / double(na);
    StrokeList out;
    for (Stroke s : attempt) {
        for (QPointF &p : s)
            p += shift;
        out.append(s);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: handsheet <output.png> [seed]\n");
        return 2;
    }
    const FontFiles fonts = loadFontFiles(QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/"));
    const CopybookRuling ruling = copybookRuling(fonts.sans);
    const handmodel::Page page{ruling.baseline, ruling.baseline - ruling.xHeight};
    QRandomGenerator random(argc > 2 ? QByteArray(argv[2]).toUInt() : 5);

    // A letter, and the one it is confused with.
    const QList<std::pair<const char *, const char *>> letters = {
        {"а", "о"}, {"и", "п"}, {"н", "п"}, {"к", "п"}, {"ш", "щ"}, {"л", "м"},
        {"б", "в"}, {"д", "у"}, {"з", "э"}, {"ч", "ц"}, {"ъ", "ь"}, {"ж", "х"},
        {"Ц", "Ч"}, {"Я", "Л"}, {"Д", "Б"}, {"Ж", "К"}};
    const QList<const char *> words = {"подъезд", "шёлк", "здравствуйте"};

    const double unit = 2.2; // pixels of the sheet a font unit
    const double cellW = 100 * unit, cellH = 85 * unit;
    const int columns = 7;
    const int rows = int(letters.size() + words.size() * 2);
    QImage image(int(columns * cellW), int(rows * cellH + 30), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawText(QRectF(0, 0, image.width(), 30), Qt::AlignCenter,
                     "grey: model; careful over, careful beside, ordinary over x2, ordinary "
                     "beside x2 (moved back over the model for the eye); red: another letter");
    const handmodel::Hand careful = handmodel::careful(), ordinary = handmodel::ordinary();
    using handmodel::Where;

    int row = 0;
    for (const auto &[name, other] : letters) {
        const StrokeList model = letterStrokes(fonts.sans, quint8(cp(name).at(0)));
        const StrokeList wrong = letterStrokes(fonts.sans, quint8(cp(other).at(0)));
        struct Cell
        {
            const handmodel::Hand *hand;
            Where where;
            bool wrong;
        };
        const Cell cells[] = {{&careful, Where::Over, false},    {&careful, Where::Beside, false},
                              {&ordinary, Where::Over, false},   {&ordinary, Where::Over, false},
                              {&ordinary, Where::Beside, false}, {&ordinary, Where::Beside, false},
                              {&ordinary, Where::Over, true}};
        for (int c = 0; c < columns; ++c) {
            painter.save();
            painter.translate(c * cellW, 30 + row * cellH);
            painter.scale(unit, unit);
            painter.translate(10, 0);
            draw(painter, model, QColor(200, 200, 200), 3);
            const StrokeList written = handmodel::write(
                cells[c].wrong ? wrong : model, *cells[c].hand, cells[c].where, page, random);
            draw(painter, overModel(written, model), cells[c].wrong ? Qt::red : QColor(20, 40, 140),
                 0.8);
            painter.restore();
        }
        ++row;
    }
    for (const char *w : words) {
        const StrokeList model = wordStrokes(fonts, cp(w));
        double right = 0;
        for (const Stroke &s : model)
            for (QPointF p : s)
                right = std::max(right, p.x());
        const double wordUnit = std::min(unit, (columns * cellW - 20) / (right + 20));
        for (int k = 0; k < 2; ++k) {
            painter.save();
            painter.translate(0, 30 + row * cellH);
            painter.scale(wordUnit, wordUnit);
            painter.translate(10, 0);
            draw(painter, model, QColor(200, 200, 200), 3);
            draw(painter,
                 handmodel::write(model, k ? ordinary : careful, Where::Over, page, random),
                 QColor(20, 40, 140), 0.8);
            painter.restore();
            ++row;
        }
    }
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[1])))
        return 1;
    return 0;
}
