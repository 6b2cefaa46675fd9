// SPDX-License-Identifier: GPL-3.0-or-later
#include "icon.h"

#include "drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {

// In the 256-unit square of the SVG. The letter leaves the baseline at the
// left, climbs into its bowl, goes round it and comes down its stem.
QPainterPath letter()
{
    // The start here and the end of the stem both lie at y 176, the height at which svg() draws
    // the teal baseline, so a change to one of them has to be made in the other too.
    QPainterPath path(QPointF(82, 176));
    path.cubicTo(104, 164, 118, 136, 146, 124);
    path.cubicTo(104, 124, 84, 92, 110, 74);
    path.cubicTo(132, 60, 162, 62, 174, 70);
    path.lineTo(162, 176);
    path.cubicTo(160, 186, 176, 188, 188, 176);
    return path;
}

// Evenly spaced along the letter, as the tracing lays them.
QList<QPointF> dots()
{
    const QPainterPath path = letter();
    const qreal step = 15;
    // Whole steps that fit, rounded down. The loop runs from 0 to count inclusive, so a length of
    // 100 gives 6 steps and seven dots, at 0 to 90; the last 10 units stay bare.
    const int count = int(path.length() / step);
    QList<QPointF> points;
    for (int i = 0; i <= count; ++i)
        points.append(path.pointAtPercent(path.percentAtLength(std::min(i * step, path.length()))));
    return points;
}

QByteArray number(qreal value)
{
    // Fixed notation with one decimal, whatever the locale: 103.96 becomes "104.0". A decimal
    // comma would break the SVG's coordinates.
    return QByteArray::number(value, 'f', 1);
}

QByteArray pathData(const QPainterPath &path)
{
    QByteArray data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            data += "M";
        else if (e.isLineTo())
            data += " L";
        else if (e.type == QPainterPath::CurveToElement)
            data += " C";
        else
            data += ",";
        data += number(e.x) + " " + number(e.y);
    }
    return data;
}

QByteArray svg(bool dotted)
{
    QByteArray out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n"
        "  <defs>\n"
        "    <linearGradient id=\"frame\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        "      <stop offset=\"0\" stop-color=\"#a8661a\"/>\n"
        "      <stop offset=\"1\" stop-color=\"#6b3d02\"/>\n"
        "    </linearGradient>\n"
        "  </defs>\n"
        "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"40\" fill=\"url(#frame)\"/>\n"
        "  <rect x=\"30\" y=\"30\" width=\"196\" height=\"196\" rx=\"16\" fill=\"#0b1e06\" "
        "stroke=\"#4a2a02\" stroke-width=\"4\"/>\n"
        "  <path d=\"M46 176 L210 176\" stroke=\"#008080\" stroke-width=\"6\" "
        "stroke-linecap=\"round\"/>\n";
    if (dotted) {
        out += "  <g fill=\"#ffffff\">\n";
        for (const QPointF &dot : dots())
            out += "    <circle cx=\"" + number(dot.x()) + "\" cy=\"" + number(dot.y()) +
                   "\" r=\"6.5\"/>\n";
        out += "  </g>\n";
    } else {
        out += "  <path d=\"" + pathData(letter()) +
               "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"16\" "
               "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    }
    out += "</svg>\n";
    return out;
}

} // namespace

QByteArray iconSvg()
{
    return svg(true);
}

QImage iconPicture(int size)
{
    // 48 itself still gets dots: their radius of 6.5 units comes to about 1.2 pixels there. At 16
    // pixels the unbroken stroke, 16 units wide, is one pixel wide.
    QSvgRenderer renderer(svg(size >= 48));
    if (!renderer.isValid())
        throw ArtError("the icon's SVG does not parse");
    QImage picture = blankPicture(size, size);
    QPainter painter(&picture);
    prepare(painter);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // Painting ends before finished() takes the image, so no painter is still active on it.
    painter.end();
    return finished(picture);
}

const QList<int> &iconSizes()
{
    // Static, so the reference handed out stays valid for as long as the program runs.
    static const QList<int> sizes = {16, 22, 32, 48, 64, 128, 256};
    return sizes;
}
