// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/copybookpages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

// Every length below is in millimetres on paper.
constexpr double margin = 15;
constexpr double titleHeight = 12;
constexpr double footerHeight = 7;
constexpr double inkWidth = 0.5;
constexpr double rulingWidth = 0.2;
constexpr double guideWidth = 0.15;
constexpr double sidePad = 1;
// A page holds as many blocks as leave each at least this many lines, so a
// block has room for the model, a line to trace and lines to copy; at 8 mm
// that is one block a page, whose lines all go to the one model.
constexpr int linesPerBlockAtLeast = 5;

const QColor ink(0x1A, 0x1A, 0x1A);
const QColor startMark(0xFF, 0x8F, 0x00);
const QColor tracingGrey(0xA8, 0xA8, 0xA8);
const QColor rulingBlue(0x9E, 0xC5, 0xE8);
const QColor guideBlue(0xD6, 0xE6, 0xF5);

enum class LineKind
{
    Model,
    Tracing,
    Empty
};

// Room above the capital line and below the descender line, in x-heights:
// the dots of Ё and the breve of Й stand above the capitals.
constexpr double roomAbove = 0.5;
constexpr double roomBelow = 0.25;

struct Block
{
    int model = 0;
    double xHeightMm = 0;
    double top = 0; // from the top of the page's content
};

struct Page
{
    QList<Block> blocks;
};

class Sheet
{
public:
    Sheet(const CopybookRuling &ruling, const PageOptions &options, QSizeF content)
        : ruling_(ruling), content_(content)
    {
        const double nominalPitch = pitch(options.xHeightMm);
        const double room = content.height() - titleHeight - footerHeight;
        const int lines = std::max(1, int(std::floor(room / nominalPitch)));
        const int blocksPerPage = std::max(1, lines / linesPerBlockAtLeast);
        linesPerBlock_ = std::max(1, lines / blocksPerPage);
        tracingLines_ = linesPerBlock_ >= 3 ? std::max(1, linesPerBlock_ / 3) : 0;
        xHeightMm_ = options.xHeightMm;
    }

    double unitsPerXHeight() const { return ruling_.baseline - ruling_.xHeight; }
    double pitch(double xHeightMm) const
    {
        const double units =
            ruling_.descender - ruling_.capital + (roomAbove + roomBelow) * unitsPerXHeight();
        return units * xHeightMm / unitsPerXHeight();
    }
    // Where the baseline stands below the top of a line.
    double baselineDrop(double xHeightMm) const
    {
        const double units = ruling_.baseline - ruling_.capital + roomAbove * unitsPerXHeight();
        return units * xHeightMm / unitsPerXHeight();
    }

    LineKind kindOf(int line) const
    {
        if (line == 0)
            return LineKind::Model;
        return line <= tracingLines_ ? LineKind::Tracing : LineKind::Empty;
    }

    // A model too wide for the line is written smaller, ruling and all.
    double xHeightFor(const PageModel &model) const
    {
        const double width = widthUnits(model) * xHeightMm_ / unitsPerXHeight();
        const double room = content_.width() - 2 * sidePad;
        return width > room ? xHeightMm_ * room / width : xHeightMm_;
    }

    QList<Page> paginate(const QList<PageModel> &models) const
    {
        QList<Page> pages(1);
        double y = titleHeight;
        const double bottom = content_.height() - footerHeight;
        for (int i = 0; i < models.size(); ++i) {
            const double xHeight = xHeightFor(models[i]);
            const double height = linesPerBlock_ * pitch(xHeight);
            if (y + height > bottom && !pages.last().blocks.isEmpty()) {
                pages.append(Page{});
                y = titleHeight;
            }
            pages.last().blocks.append({i, xHeight, y});
            y += height;
        }
        return pages;
    }

    static QRectF boundsOf(const PageModel &model)
    {
        // Summed by hand: a one-dot stroke has a rectangle of no size, which a union drops.
        double left = 0, top = 0, right = 0, bottom = 0;
        bool first = true;
        for (const Stroke &stroke : model.strokes)
            for (const QPointF &p : stroke) {
                left = first ? p.x() : std::min(left, p.x());
                right = first ? p.x() : std::max(right, p.x());
                top = first ? p.y() : std::min(top, p.y());
                bottom = first ? p.y() : std::max(bottom, p.y());
                first = false;
            }
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    static double widthUnits(const PageModel &model) { return boundsOf(model).width(); }

    const CopybookRuling &ruling() const { return ruling_; }
    QSizeF content() const { return content_; }
    int linesPerBlock() const { return linesPerBlock_; }

private:
    CopybookRuling ruling_;
    QSizeF content_;
    double xHeightMm_ = 8;
    int linesPerBlock_ = 1;
    int tracingLines_ = 0;
};

// The dots of a stroke run in steps of one unit; a running mean over a few of
// them takes the steps out, and quadratic curves through the midpoints round
// what is left, so the pen never shows the dots' staircase.
QPainterPath smoothed(const Stroke &dots)
{
    QPainterPath path;
    if (dots.isEmpty())
        return path;
    if (dots.size() == 1) {
        path.moveTo(dots.first());
        path.lineTo(dots.first() + QPointF(0.01, 0));
        return path;
    }
    constexpr qsizetype reach = 2;
    QPolygonF mean(dots.size());
    for (qsizetype i = 0; i < dots.size(); ++i) {
        const qsizetype span = std::min({reach, i, dots.size() - 1 - i});
        QPointF sum;
        for (qsizetype j = i - span; j <= i + span; ++j)
            sum += dots[j];
        mean[i] = sum / double(2 * span + 1);
    }
    path.moveTo(mean.first());
    for (qsizetype i = 1; i + 1 < mean.size(); ++i)
        path.quadTo(mean[i], (mean[i] + mean[i + 1]) / 2);
    path.lineTo(mean.last());
    return path;
}

// Text sized in points, drawn at a point given in millimetres.
void drawText(QPainter &painter, QPointF at, double points, const QString &text,
              Qt::Alignment align, double width = 0)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    painter.save();
    const QTransform toDevice = painter.transform();
    painter.resetTransform();
    painter.setFont(font);
    const QPointF origin = toDevice.map(at);
    const double scale = toDevice.m11();
    const QFontMetricsF metrics(font, painter.device());
    const QString shown =
        width > 0 ? metrics.elidedText(text, Qt::ElideRight, width * scale) : text;
    double x = origin.x();
    if (align & Qt::AlignRight)
        x -= metrics.horizontalAdvance(shown);
    else if (align & Qt::AlignHCenter)
        x -= metrics.horizontalAdvance(shown) / 2;
    painter.drawText(QPointF(x, origin.y()), shown);
    painter.restore();
}

QPointF pointAlong(const QPainterPath &path, double length)
{
    return path.pointAtPercent(path.percentAtLength(std::clamp(length, 0.0, path.length())));
}

void drawArrowhead(QPainter &painter, const QPainterPath &path, double xHeightMm)
{
    const double along = std::min(0.45 * xHeightMm, 0.4 * path.length());
    if (path.length() < 0.2 * xHeightMm)
        return;
    const QPointF tip = pointAlong(path, along + 0.1 * xHeightMm);
    const QPointF tail = pointAlong(path, along - 0.1 * xHeightMm);
    QPointF direction = tip - tail;
    const double length = std::hypot(direction.x(), direction.y());
    if (length <= 0)
        return;
    direction /= length;
    const QPointF across(-direction.y(), direction.x());
    const double size = 0.22 * xHeightMm;
    const QPointF back = tip - direction * size;
    QPolygonF head{tip, back + across * size * 0.5, back - across * size * 0.5};
    painter.setPen(Qt::NoPen);
    painter.setBrush(startMark);
    painter.drawPolygon(head);
}

class PagePainter
{
public:
    PagePainter(QPainter &painter, const Sheet &sheet, const QList<PageModel> &models)
        : painter_(painter), sheet_(sheet), models_(models)
    {
    }

    void paint(const Page &page, int number, int count)
    {
        QStringList texts;
        for (const Block &block : page.blocks)
            texts.append(models_[block.model].text);
        painter_.setPen(ink);
        const double width = sheet_.content().width();
        const QString name = QStringLiteral("Nom : ______  Date : ______");
        drawText(painter_, {0, 7}, 13, name, Qt::AlignLeft);
        drawText(painter_, {width, 7}, 13, texts.join(QStringLiteral("  ")), Qt::AlignRight,
                 width / 2);
        for (const Block &block : page.blocks)
            paintBlock(block);
        painter_.setPen(ink);
        drawText(painter_, {width / 2, sheet_.content().height() - 1.5}, 9,
                 QStringLiteral("%1 / %2").arg(number).arg(count), Qt::AlignHCenter);
    }

private:
    void paintBlock(const Block &block)
    {
        const double pitch = sheet_.pitch(block.xHeightMm);
        for (int line = 0; line < sheet_.linesPerBlock(); ++line) {
            const double baseline = block.top + line * pitch + sheet_.baselineDrop(block.xHeightMm);
            paintRuling(baseline, block.xHeightMm);
            const LineKind kind = sheet_.kindOf(line);
            if (kind != LineKind::Empty)
                paintModels(models_[block.model], baseline, block.xHeightMm, kind);
        }
    }

    double scale(double xHeightMm) const { return xHeightMm / sheet_.unitsPerXHeight(); }

    void paintRuling(double baseline, double xHeightMm)
    {
        const CopybookRuling &r = sheet_.ruling();
        const double u = scale(xHeightMm);
        const double width = sheet_.content().width();
        const auto yOf = [&](double units) { return baseline + (units - r.baseline) * u; };
        const double top = yOf(r.capital);
        const double bottom = yOf(r.descender);

        painter_.save();
        painter_.setClipRect(QRectF(0, top, width, bottom - top));
        painter_.setPen(QPen(guideBlue, guideWidth));
        const double run = r.slant * (bottom - top);
        for (double x = -run; x < width; x += 1.5 * xHeightMm)
            painter_.drawLine(QPointF(x, bottom), QPointF(x + run, top));
        painter_.restore();

        painter_.setPen(QPen(rulingBlue, rulingWidth, Qt::SolidLine, Qt::FlatCap));
        for (double units : {r.capital, r.xHeight, r.baseline, r.descender})
            painter_.drawLine(QPointF(0, yOf(units)), QPointF(width, yOf(units)));
    }

    void paintModels(const PageModel &model, double baseline, double xHeightMm, LineKind kind)
    {
        const double u = scale(xHeightMm);
        const QRectF bounds = Sheet::boundsOf(model);
        const double width = bounds.width() * u;
        const double gap = 2 * xHeightMm;
        const double room = sheet_.content().width() - 2 * sidePad;
        const int count = std::max(1, int(std::floor((room + gap) / (width + gap))));

        QList<QPainterPath> paths;
        for (const Stroke &stroke : model.strokes)
            paths.append(smoothed(stroke));

        for (int i = 0; i < count; ++i) {
            QTransform place;
            place.translate(sidePad + i * (width + gap), baseline);
            place.scale(u, u);
            place.translate(-bounds.left(), -sheet_.ruling().baseline);
            QList<QPainterPath> placed;
            for (const QPainterPath &path : paths)
                placed.append(place.map(path));
            if (kind == LineKind::Model)
                paintInk(placed, xHeightMm, i == 0);
            else
                paintDots(placed);
        }
    }

    void paintInk(const QList<QPainterPath> &paths, double xHeightMm, bool marked)
    {
        painter_.setBrush(Qt::NoBrush);
        painter_.setPen(QPen(ink, inkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPainterPath &path : paths)
            painter_.drawPath(path);
        if (!marked)
            return;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            drawArrowhead(painter_, paths[i], xHeightMm);
            const QPointF start = paths[i].pointAtPercent(0);
            const double radius = 0.09 * xHeightMm;
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(startMark);
            painter_.drawEllipse(start, radius, radius);
            painter_.setPen(startMark);
            const QPointF label(std::max(0.0, start.x() - 0.45 * xHeightMm),
                                start.y() - 0.15 * xHeightMm);
            drawText(painter_, label, 1.1 * xHeightMm, QString::number(i + 1), Qt::AlignLeft);
        }
    }

    void paintDots(const QList<QPainterPath> &paths)
    {
        QPen dotted(tracingGrey, inkWidth, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
        dotted.setDashPattern({0.05, 2.4});
        painter_.setBrush(Qt::NoBrush);
        painter_.setPen(dotted);
        for (const QPainterPath &path : paths)
            painter_.drawPath(path);
    }

    QPainter &painter_;
    const Sheet &sheet_;
    const QList<PageModel> &models_;
};

} // namespace

bool paintCopybookPages(QPagedPaintDevice &device, const QList<PageModel> &models,
                        const CopybookRuling &ruling, const PageOptions &options)
{
    device.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    const QSizeF content = device.pageLayout().paintRect(QPageLayout::Millimeter).size();
    const Sheet sheet(ruling, options, content);
    const QList<Page> pages = sheet.paginate(models);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    PagePainter pagePainter(painter, sheet, models);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        painter.resetTransform();
        painter.scale(dotsPerMm, device.logicalDpiY() / 25.4);
        pagePainter.paint(pages[i], int(i + 1), int(pages.size()));
    }
    return painter.end();
}

bool writeCopybookPdf(QIODevice &output, const QPageSize &paper, const QList<PageModel> &models,
                      const CopybookRuling &ruling, const PageOptions &options)
{
    QPdfWriter writer(&output);
    writer.setCreator(QStringLiteral("Velisk"));
    QStringList texts;
    for (const PageModel &model : models)
        texts.append(model.text);
    writer.setTitle(texts.join(QStringLiteral(", ")));
    writer.setPageSize(paper);
    return paintCopybookPages(writer, models, ruling, options);
}
