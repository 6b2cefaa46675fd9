// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/copybookpainter.h"

#include "copybook/palette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Paper, in millimetres: lines as fine as a printed copybook's.
constexpr double paperRuledWidth = 0.2;
// Dots per inch from which a device's dots are fine enough to draw the
// models and guides through (0.04 mm apart at most).
constexpr int finestDots = 600;
constexpr double paperGuideWidth = 0.15;
constexpr double paperModelWidth = 0.5;
constexpr double paperLeastMark = 0.45;
constexpr double millimetresPerPoint = 25.4 / 72;
// On screen, in logical pixels.
constexpr double screenModelWidth = 3;
constexpr double screenLeastMark = 7;

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// The point at a distance along a polyline, held at its ends.
QPointF alongStroke(const Stroke &stroke, double distance)
{
    double walked = 0;
    for (qsizetype i = 1; i < stroke.size(); ++i) {
        const double step = length(stroke[i] - stroke[i - 1]);
        if (step > 0 && walked + step >= distance)
            return stroke[i - 1] + (stroke[i] - stroke[i - 1]) * ((distance - walked) / step);
        walked += step;
    }
    return stroke.isEmpty() ? QPointF() : stroke.last();
}

double lengthOf(const Stroke &stroke)
{
    double total = 0;
    for (qsizetype i = 1; i < stroke.size(); ++i)
        total += length(stroke[i] - stroke[i - 1]);
    return total;
}

// The model's strokes are its curves, finely sampled: the path runs through
// every point, and a dot is a point the round cap makes round.
QPainterPath lineThrough(const Stroke &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    if (points.size() == 1)
        path.lineTo(points.first() + QPointF(0.01, 0));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

// A horizontal line one device pixel high, centred on that pixel row, so it
// is sharp at any pixel ratio.
double onDeviceRow(double y, double ratio)
{
    return (std::floor(y * ratio) + 0.5) / ratio;
}

} // namespace

CopybookLook CopybookLook::screen()
{
    CopybookLook look;
    look.modelWidth = screenModelWidth;
    look.leastMarkSize = screenLeastMark;
    return look;
}

CopybookLook CopybookLook::paper()
{
    CopybookLook look;
    look.ruledWidth = paperRuledWidth;
    look.guideWidth = paperGuideWidth;
    look.modelWidth = paperModelWidth;
    look.leastMarkSize = paperLeastMark;
    look.numbersInside = false;
    look.smoothModel = true;
    look.onDeviceDots = true;
    return look;
}

CopybookPainter::CopybookPainter(QPainter &painter, const CopybookRuling &ruling, double scale,
                                 const CopybookLook &look)
    : painter_(painter), ruling_(ruling), scale_(scale), look_(look)
{
}

double CopybookPainter::markRadius(const CopybookRuling &ruling, double scale,
                                   const CopybookLook &look)
{
    return std::max(look.leastMarkSize, markSize * (ruling.baseline - ruling.xHeight) * scale);
}

QPen CopybookPainter::inkPen(const QColor &colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

double CopybookPainter::guideSlant()
{
    return 1 / std::tan(guideAngle * M_PI / 180);
}

void CopybookPainter::paintRuling(double left, double right, double originY, double anchorX) const
{
    const auto yOf = [&](double units) { return originY + units * scale_; };
    const double top = yOf(ruling_.capital);
    const double bottom = yOf(ruling_.descender);
    const double baseline = yOf(ruling_.baseline);
    const double ratio = painter_.device()->devicePixelRatioF();
    painter_.save();

    // Slanted guides first, so the ruled lines lie over them; held to the
    // ruled band and its ends.
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(
        QPen(palette::guideBlue, look_.guideWidth > 0 ? look_.guideWidth : 1.0 / ratio));
    painter_.setClipRect(QRectF(QPointF(left, top), QPointF(right, bottom)), Qt::IntersectClip);
    const double spacing = guideSpacing * xHeight();
    const double rise = guideSlant() * (baseline - top);
    const double fall = guideSlant() * (bottom - baseline);
    // Each guide by the point where it crosses the baseline.
    const double first = anchorX - std::ceil((anchorX - (left - rise)) / spacing) * spacing;
    QList<QPainterPath> guides;
    for (double x = first; x - fall <= right; x += spacing)
        guides.append(lineThrough({QPointF(x + rise, top), QPointF(x - fall, bottom)}));
    stroke(guides);
    painter_.setClipping(false);

    const QList<double> lines{ruling_.capital, ruling_.xHeight, ruling_.baseline,
                              ruling_.descender};
    if (look_.ruledWidth > 0) {
        painter_.setPen(QPen(palette::rulingBlue, look_.ruledWidth, Qt::SolidLine, Qt::FlatCap));
        for (double units : lines)
            painter_.drawLine(QLineF(left, yOf(units), right, yOf(units)));
    } else {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setPen(QPen(palette::rulingBlue, 0)); // cosmetic: one device pixel at any ratio
        for (double units : lines) {
            const double row = onDeviceRow(yOf(units), ratio);
            painter_.drawLine(QLineF(left, row, right, row));
        }
    }
    painter_.restore();
}

QPainterPath CopybookPainter::pathOf(QPointF origin, const Stroke &stroke, qsizetype count) const
{
    QTransform place;
    place.translate(origin.x(), origin.y());
    place.scale(scale_, scale_);
    return place.map(lineThrough(stroke.first(count)));
}

void CopybookPainter::stroke(const QList<QPainterPath> &paths) const
{
    // A coarse device (an image of the paper look) keeps the points where they are.
    if (!look_.onDeviceDots || painter_.device()->logicalDpiX() < finestDots) {
        for (const QPainterPath &path : paths)
            painter_.drawPath(path);
        return;
    }
    const QTransform world = painter_.worldTransform();
    QPainterPath dots;
    for (const QPainterPath &path : paths)
        dots.addPath(world.map(path));
    for (int i = 0; i < dots.elementCount(); ++i) {
        const QPainterPath::Element e = dots.elementAt(i);
        dots.setElementPositionAt(i, std::round(e.x), std::round(e.y));
    }
    QPen pen = painter_.pen();
    pen.setWidthF(pen.widthF() * std::sqrt(std::abs(world.determinant())));
    painter_.save();
    painter_.resetTransform();
    painter_.setPen(pen);
    painter_.drawPath(dots);
    painter_.restore();
}

void CopybookPainter::paintModel(QPointF origin, const StrokeList &strokes, const QColor &colour,
                                 const std::function<qsizetype(qsizetype)> &shown) const
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(inkPen(colour, modelPen * xHeight()));
    QList<QPainterPath> paths;
    for (qsizetype s = 0; s < strokes.size(); ++s) {
        const qsizetype count = shown ? std::min(shown(s), strokes[s].size()) : strokes[s].size();
        if (count > 0)
            paths.append(pathOf(origin, strokes[s], count));
    }
    stroke(paths);
    painter_.restore();
}

void CopybookPainter::paintTracing(QPointF origin, const StrokeList &strokes) const
{
    painter_.save();
    QPen dotted(palette::tracingGrey, look_.modelWidth, Qt::CustomDashLine, Qt::RoundCap,
                Qt::RoundJoin);
    // In pen widths: round dots, 1.2 mm apart on paper at 8 mm, closer in
    // smaller writing (1 mm at 4 mm) so that a small letter still shows its shape.
    const double apart = std::clamp(0.15 * xHeight() / look_.modelWidth, 2.0, 2.4);
    dotted.setDashPattern({0.05, apart});
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(dotted);
    QList<QPainterPath> paths;
    for (const Stroke &points : strokes)
        if (!points.isEmpty())
            paths.append(pathOf(origin, points, points.size()));
    stroke(paths);
    painter_.restore();
}

void CopybookPainter::paintInk(QPointF origin, const Stroke &stroke, const QColor &colour,
                               double width, qsizetype count) const
{
    if (count < 0 || count > stroke.size())
        count = stroke.size();
    if (count == 0)
        return;
    painter_.setPen(inkPen(colour, width));
    if (count == 1) {
        painter_.drawPoint(origin + stroke.first() * scale_);
        return;
    }
    QPolygonF line;
    line.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        line << origin + stroke[i] * scale_;
    painter_.drawPolyline(line);
}

void CopybookPainter::paintMarker(QPointF origin, const Stroke &stroke, qsizetype number,
                                  double growth, const StrokeList &model) const
{
    if (stroke.isEmpty())
        return;
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(palette::startMark);
    const double size = markRadius();
    if (const auto arrow = arrowOn(stroke)) {
        const auto [at, direction] = *arrow;
        const QPointF centre = origin + at * scale_;
        const QPointF normal(-direction.y(), direction.x());
        const QPolygonF head{centre + direction * size,
                             centre - direction * (size * 0.6) + normal * (size * 0.7),
                             centre - direction * (size * 0.6) - normal * (size * 0.7)};
        painter_.drawPolygon(head);
    }
    const QPointF start = origin + stroke.first() * scale_;
    const double radius = size * growth;
    if (look_.numbersInside) {
        painter_.drawEllipse(start, radius, radius);
        QFont font = painter_.font();
        font.setBold(true);
        font.setPixelSize(std::max(8, int(std::lround(radius * 1.3))));
        painter_.setFont(font);
        painter_.setPen(palette::paper);
        painter_.drawText(QRectF(start - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)),
                          Qt::AlignCenter, QString::number(number));
    } else {
        // A small dot and the number behind it, away from where the pen
        // goes, so that it never lies on the letter.
        const double dot = 0.9 * radius;
        painter_.drawEllipse(start, dot, dot);
        painter_.setPen(palette::startMark);
        const double points = numberPoints(xHeight());
        const double half = 0.5 * points * millimetresPerPoint; // about the digit's height
        QPointF away = -startDirection(stroke);
        if (away.isNull())
            away = QPointF(-1, 0);
        // Behind the start first, then turning round it, then further out:
        // the first place whose digit keeps a pen's width off the model.
        const double clear = half + modelPen * xHeight();
        // Nor more than a digit above the capital line, where the line's
        // heading is.
        const double highest = origin.y() + ruling_.capital * scale_ - half;
        const auto isClear = [&](QPointF centre) {
            if (centre.y() < highest)
                return false;
            for (const Stroke &other : model)
                for (const QPointF &p : other)
                    if (length(origin + p * scale_ - centre) < clear)
                        return false;
            return true;
        };
        QPointF centre = start + away * (dot + 1.2 * half);
        bool found = false;
        for (double reach : {1.2, 1.8, 2.6})
            for (double turn : {0, 45, -45, 90, -90, 135, -135, 180}) {
                if (found)
                    break;
                const double a = turn * M_PI / 180;
                const QPointF way(away.x() * std::cos(a) - away.y() * std::sin(a),
                                  away.x() * std::sin(a) + away.y() * std::cos(a));
                const QPointF candidate = start + way * (dot + reach * half);
                if (candidate.x() >= half && isClear(candidate)) {
                    centre = candidate;
                    found = true;
                }
            }
        // Never left of the page's content, whose left edge is x 0.
        centre.setX(std::max(half, centre.x()));
        paintText(painter_, centre + QPointF(0, 0.7 * half), points, QString::number(number),
                  Qt::AlignHCenter);
    }
    painter_.restore();
}

double CopybookPainter::numberPoints(double xHeightMm)
{
    return 5 + 0.5 * xHeightMm;
}

QPointF CopybookPainter::startDirection(const Stroke &stroke)
{
    const QPointF ahead = alongStroke(stroke, 4) - (stroke.isEmpty() ? QPointF() : stroke.first());
    const double size = length(ahead);
    return size > 0 ? ahead / size : QPointF();
}

std::optional<std::pair<QPointF, QPointF>> CopybookPainter::arrowOn(const Stroke &stroke)
{
    const double total = lengthOf(stroke);
    constexpr double reach = 2; // font units each side of the arrow, for its direction
    if (total < 3 * reach)
        return std::nullopt;
    const double at = std::min(arrowDistance, total / 2);
    const QPointF direction = alongStroke(stroke, at + reach) - alongStroke(stroke, at - reach);
    const double size = length(direction);
    if (size == 0)
        return std::nullopt;
    return std::make_pair(alongStroke(stroke, at), direction / size);
}

void paintText(QPainter &painter, QPointF at, double points, const QString &text,
               Qt::Alignment align, double width)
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
