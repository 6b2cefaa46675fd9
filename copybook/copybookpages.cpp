// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/copybookpages.h"

#include "copybook/copybookpainter.h"
#include "copybook/palette.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

class CopybookPages
{
    Q_DECLARE_TR_FUNCTIONS(CopybookPages)
};

// Every length below is in millimetres on paper.
constexpr double margin = 15;
constexpr double titleHeight = 12;
constexpr double footerHeight = 7;
constexpr double sidePad = 1;
// A page holds as many blocks as leave each at least this many lines, so a
// block has room for the model, a line to trace and lines to copy; at 8 mm
// that is one block a page, whose lines all go to the one model.
constexpr int linesPerBlockAtLeast = 5;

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
        painter_.setPen(palette::ink);
        const double width = sheet_.content().width();
        const QString name = CopybookPages::tr("Nom : ______  Date : ______");
        paintText(painter_, {0, 7}, 13, name, Qt::AlignLeft);
        paintText(painter_, {width, 7}, 13, texts.join(QStringLiteral("  ")), Qt::AlignRight,
                  width / 2);
        for (const Block &block : page.blocks)
            paintBlock(block);
        painter_.setPen(palette::ink);
        paintText(painter_, {width / 2, sheet_.content().height() - 1.5}, 9,
                  CopybookPages::tr("%1 / %2").arg(number).arg(count), Qt::AlignHCenter);
    }

private:
    void paintBlock(const Block &block)
    {
        const double pitch = sheet_.pitch(block.xHeightMm);
        for (int line = 0; line < sheet_.linesPerBlock(); ++line) {
            const double baseline = block.top + line * pitch + sheet_.baselineDrop(block.xHeightMm);
            paintRuling(baseline, block.xHeightMm,
                        placesOf(models_[block.model], baseline, block.xHeightMm).first().x());
            const LineKind kind = sheet_.kindOf(line);
            if (kind != LineKind::Empty)
                paintModels(models_[block.model], baseline, block.xHeightMm, kind);
        }
    }

    double scale(double xHeightMm) const { return xHeightMm / sheet_.unitsPerXHeight(); }

    CopybookPainter pen(double xHeightMm) const
    {
        return CopybookPainter(painter_, sheet_.ruling(), scale(xHeightMm), CopybookLook::paper());
    }

    // A guide crosses the baseline where the first model starts, as on screen.
    void paintRuling(double baseline, double xHeightMm, double anchorX)
    {
        const double originY = baseline - sheet_.ruling().baseline * scale(xHeightMm);
        pen(xHeightMm).paintRuling(0, sheet_.content().width(), originY, anchorX);
    }

    // The font (0, 0) of each copy of the model along a line.
    QList<QPointF> placesOf(const PageModel &model, double baseline, double xHeightMm) const
    {
        const double u = scale(xHeightMm);
        const QRectF bounds = Sheet::boundsOf(model);
        const double width = bounds.width() * u;
        const double gap = 2 * xHeightMm;
        const double room = sheet_.content().width() - 2 * sidePad;
        const int count = std::max(1, int(std::floor((room + gap) / (width + gap))));
        QList<QPointF> places;
        for (int i = 0; i < count; ++i)
            places.append(QPointF(sidePad + i * (width + gap) - bounds.left() * u,
                                  baseline - sheet_.ruling().baseline * u));
        return places;
    }

    void paintModels(const PageModel &model, double baseline, double xHeightMm, LineKind kind)
    {
        const CopybookPainter painter = pen(xHeightMm);
        const QList<QPointF> places = placesOf(model, baseline, xHeightMm);
        for (qsizetype i = 0; i < places.size(); ++i) {
            if (kind != LineKind::Model) {
                painter.paintTracing(places[i], model.strokes);
                continue;
            }
            painter.paintModel(places[i], model.strokes, palette::ink);
            if (i == 0)
                for (qsizetype s = 0; s < model.strokes.size(); ++s)
                    painter.paintMarker(places[i], model.strokes[s], s + 1);
        }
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
