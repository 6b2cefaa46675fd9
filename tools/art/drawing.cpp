// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing.h"

#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QVector>
#include <cmath>

namespace {

int drawingScale = 1;

} // namespace

DrawingScale::DrawingScale(int scale) : previous_(drawingScale)
{
    drawingScale = scale;
}

DrawingScale::~DrawingScale()
{
    drawingScale = previous_;
}

QImage blankPicture(int width, int height)
{
    QImage picture(width * drawingScale, height * drawingScale,
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(drawingScale);
    picture.fill(Qt::transparent);
    return picture;
}

QImage blankLike(const QImage &picture)
{
    const QSize size = picture.deviceIndependentSize().toSize();
    return blankPicture(size.width(), size.height());
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QImage finished(const QImage &picture)
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return result;
}

QRawFont fontFromFile(const QString &path, qreal pixelSize)
{
    QRawFont font(path, pixelSize, QFont::PreferFullHinting);
    if (!font.isValid())
        throw ArtError("cannot read the font file " + path.toStdString());
    return font;
}

namespace {

struct Layout
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal width = 0;
};

Layout layOut(const QRawFont &font, const QString &text)
{
    Layout layout;
    layout.glyphs = font.glyphIndexesForString(text);
    for (quint32 glyph : layout.glyphs) {
        if (glyph == 0)
            throw ArtError("the font " + font.familyName().toStdString() +
                           " has no glyph for a character of \"" + text.toStdString() + "\"");
    }
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(layout.glyphs, QRawFont::KernedAdvances);
    qreal x = 0;
    for (const QPointF &advance : advances) {
        layout.positions.append(QPointF(x, 0));
        x += advance.x();
    }
    layout.width = x;
    return layout;
}

} // namespace

QPainterPath textPath(const QRawFont &font, const QString &text)
{
    const Layout layout = layOut(font, text);
    QPainterPath path;
    for (qsizetype i = 0; i < layout.glyphs.size(); ++i)
        path.addPath(font.pathForGlyph(layout.glyphs[i]).translated(layout.positions[i]));
    return path;
}

void drawCentredText(QPainter &painter, const QRawFont &font, const QString &text, qreal centreX,
                     qreal baselineY, const QColor &colour, qreal squeeze)
{
    QPainterPath path = textPath(font, text);
    const QRectF ink = path.boundingRect();
    QTransform transform;
    transform.translate(centreX, baselineY);
    transform.scale(squeeze, 1.0);
    transform.translate(-ink.center().x(), 0);
    painter.fillPath(transform.map(path), colour);
}

qreal sharpestShift(const QPainterPath &path, QPointF origin)
{
    const QRect area =
        path.boundingRect().translated(origin).toAlignedRect().adjusted(-2, -2, 2, 2);
    qreal best = 0;
    long bestGrey = -1;
    // From the middle outwards, so that of equally sharp shifts the smallest wins.
    for (int step : {0, 1, -1, 2, -2, 3, -3, 4}) {
        const qreal shift = step / 8.0;
        QImage scratch = blankPicture(area.width(), area.height());
        {
            QPainter painter(&scratch);
            prepare(painter);
            painter.fillPath(path.translated(origin + QPointF(shift, 0) - area.topLeft()),
                             Qt::black);
        }
        long grey = 0;
        for (int y = 0; y < scratch.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
            for (int x = 0; x < scratch.width(); ++x)
                grey += std::min(qAlpha(line[x]), 255 - qAlpha(line[x]));
        }
        if (bestGrey < 0 || grey < bestGrey) {
            bestGrey = grey;
            best = shift;
        }
    }
    return best;
}

void drawHintedText(QPainter &painter, const QRawFont &font, const QString &text, QPointF origin,
                    const QColor &colour)
{
    const Layout layout = layOut(font, text);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(layout.glyphs);
    run.setPositions(layout.positions);
    painter.save();
    painter.setPen(colour);
    painter.drawGlyphRun(QPointF(std::round(origin.x()), std::round(origin.y())), run);
    painter.restore();
}

qreal hintedTextWidth(const QRawFont &font, const QString &text)
{
    return layOut(font, text).width;
}

SvgSource::SvgSource(const QString &directory, const QString &codepoints) : codepoints_(codepoints)
{
    QFile file(directory + "/" + codepoints + ".svg");
    if (!file.open(QIODevice::ReadOnly))
        throw ArtError("cannot read " + file.fileName().toStdString());
    data_ = file.readAll();
}

namespace {

void renderTurned(QPainter &painter, QSvgRenderer &renderer, qreal angle)
{
    const QRectF box = renderer.viewBoxF();
    painter.rotate(angle);
    painter.translate(-box.center());
    renderer.render(&painter, box);
}

// The box of the drawn pixels, in the turned picture's units around its
// centre, found on a large scratch rendering.
QRectF contentBox(QSvgRenderer &renderer, qreal angle)
{
    constexpr int scratchSize = 1024;
    const QRectF box = renderer.viewBoxF();
    const qreal diagonal = std::hypot(box.width(), box.height());
    const qreal scale = (scratchSize - 8) / diagonal;
    // Measured in its own pixels, whatever the drawing scale.
    QImage scratch(scratchSize, scratchSize, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        prepare(painter);
        painter.translate(scratchSize / 2.0, scratchSize / 2.0);
        painter.scale(scale, scale);
        renderTurned(painter, renderer, angle);
    }
    int left = scratchSize, top = scratchSize, right = -1, bottom = -1;
    for (int y = 0; y < scratchSize; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratchSize; ++x) {
            if (qAlpha(line[x]) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        throw ArtError("a picture rendered empty");
    const qreal half = scratchSize / 2.0;
    return QRectF((left - half) / scale, (top - half) / scale, (right + 1 - left) / scale,
                  (bottom + 1 - top) / scale);
}

} // namespace

void drawFitted(QPainter &painter, const SvgSource &source, qreal angle, const QRectF &target,
                bool alignBottom)
{
    QSvgRenderer renderer(source.data());
    if (!renderer.isValid())
        throw ArtError("cannot render " + source.codepoints().toStdString() + ".svg");
    const QRectF content = contentBox(renderer, angle);
    const qreal scale =
        std::min(target.width() / content.width(), target.height() / content.height());
    const qreal x = target.center().x() - scale * content.center().x();
    const qreal y = alignBottom ? target.bottom() - scale * content.bottom()
                                : target.center().y() - scale * content.center().y();
    painter.save();
    painter.translate(x, y);
    painter.scale(scale, scale);
    renderTurned(painter, renderer, angle);
    painter.restore();
}

void fillGold(QPainter &painter, const QPainterPath &shape)
{
    const QRectF box = shape.boundingRect();
    const QPointF spot(box.left() + box.width() * 0.34, box.top() + box.height() * 0.28);
    QRadialGradient gold(spot, std::max(box.width(), box.height()) * 0.85, spot);
    gold.setColorAt(0.0, QColor(0xFF, 0xF4, 0xC2));
    gold.setColorAt(0.30, QColor(0xF8, 0xD5, 0x5E));
    gold.setColorAt(0.70, QColor(0xE0, 0xA8, 0x2E));
    gold.setColorAt(1.0, QColor(0xB0, 0x74, 0x16));
    painter.fillPath(shape, gold);
}

void strokeRim(QPainter &painter, const QPainterPath &shape, qreal width)
{
    painter.save();
    painter.setPen(QPen(QColor(0x7A, 0x4A, 0x08, 220), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}
