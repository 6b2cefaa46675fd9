// SPDX-License-Identifier: GPL-3.0-or-later
#include "strokes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Gives the vector at length one. A zero vector has no direction, so it yields (1, 0), rightward;
// two coinciding points therefore still give callers such as directionFrom a usable direction.
QPointF unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(1, 0);
}

// Direction of the first few pixels of a path, read far enough along that the
// raster's staircase does not decide it.
QPointF directionFrom(const std::vector<QPointF> &path, bool fromStart)
{
    const std::size_t n = path.size();
    if (n < 2)
        return QPointF(1, 0);
    const QPointF origin = fromStart ? path.front() : path.back();
    // Looks for the first point at least 2.5 board units from the chosen end. Both results point
    // the way the pen travels: away from the path's start, and into its end, which is why the
    // subtraction is swapped for the end. A path that never gets that far falls through to the
    // chord between its two ends.
    for (std::size_t k = 1; k < n; ++k) {
        const QPointF p = fromStart ? path[k] : path[n - 1 - k];
        if (std::hypot(p.x() - origin.x(), p.y() - origin.y()) >= 2.5)
            return fromStart ? unit(p - origin) : unit(origin - p);
    }
    return fromStart ? unit(path.back() - origin) : unit(origin - path.front());
}

// A moving average of a few raster pixels softens the staircase of the centre
// line without rounding the letter's real corners.
std::vector<QPointF> smooth(const std::vector<QPointF> &path, int half)
{
    std::vector<QPointF> out(path.size());
    const int n = int(path.size());
    for (int i = 0; i < n; ++i) {
        // The window shrinks near the ends so that it stays symmetric. With half = 2 and five
        // points the half-widths are 0, 1, 2, 1, 0: the first and last points come out unchanged,
        // so smoothing never shortens a stroke or pulls it off its end points.
        const int h = std::min({half, i, n - 1 - i});
        QPointF sum(0, 0);
        for (int k = i - h; k <= i + h; ++k)
            sum += path[std::size_t(k)];
        out[std::size_t(i)] = sum / (2 * h + 1);
    }
    return out;
}

Stroke strokeFromPixels(const Skeleton &skeleton, const std::vector<QPoint> &pixels)
{
    std::vector<QPointF> path;
    path.reserve(pixels.size());
    for (QPoint p : pixels)
        path.push_back(skeleton.toBoard(p));
    // Smoothing has to come before rasterize, while the points still have fractions of a board
    // unit. The directions below are read from this smoothed path and not from the rounded dots,
    // which know only eight steps.
    path = smooth(path, skeleton.resolution() / 2);
    Stroke stroke;
    stroke.dots = thinCorners(rasterize(path));
    stroke.startDirection = directionFrom(path, true);
    stroke.endDirection = directionFrom(path, false);
    return stroke;
}

Stroke dotStroke(QPointF at)
{
    const QPoint p(int(std::lround(at.x())), int(std::lround(at.y())));
    Stroke stroke;
    // A dot is a two by two square, listed around its edge so that each pixel touches the next.
    // Its size of four is what Body::map goes by to recognise a dot and move it without redrawing.
    stroke.dots = {p, p + QPoint(1, 0), p + QPoint(1, 1), p + QPoint(0, 1)};
    stroke.startDirection = QPointF(1, 0);
    stroke.endDirection = QPointF(-1, 0);
    return stroke;
}

std::vector<QPoint> straightLine(QPoint from, QPoint to)
{
    // One step per pixel along the longer axis, both ends included. When the ends coincide steps
    // is 0, the loop runs once and gives that single pixel, and the max below keeps the division
    // from being by zero.
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    std::vector<QPoint> line;
    for (int s = 0; s <= steps; ++s)
        line.emplace_back(
            from.x() + int(std::lround(double(to.x() - from.x()) * s / std::max(steps, 1))),
            from.y() + int(std::lround(double(to.y() - from.y()) * s / std::max(steps, 1))));
    return line;
}

std::vector<QPointF> cubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    const double length = std::hypot(p3.x() - p0.x(), p3.y() - p0.y()) +
                          std::hypot(p1.x() - p0.x(), p1.y() - p0.y()) +
                          std::hypot(p2.x() - p3.x(), p2.y() - p3.y());
    // The chord plus both handles stands in for the curve's length, at eight samples per unit and
    // never fewer than eight. Samples are even in t and not in distance, so their spacing varies;
    // rasterize fills whatever jumps are left. The first and last samples fall on p0 and p3.
    const int samples = std::max(8, int(std::ceil(length * 8)));
    std::vector<QPointF> out;
    out.reserve(std::size_t(samples) + 1);
    for (int i = 0; i <= samples; ++i) {
        const double t = double(i) / samples, u = 1 - t;
        out.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    return out;
}

// A curve through the given points, tangent-continuous at each: Catmull-Rom
// inside, the pen's arriving direction at the start and the direction to what
// follows at the end when they are known.
std::vector<QPoint> freeCurve(const std::vector<QPointF> &through, std::optional<QPointF> arriving,
                              std::optional<QPointF> after)
{
    const std::size_t n = through.size();
    const auto distance = [](QPointF a, QPointF b) {
        return std::hypot(a.x() - b.x(), a.y() - b.y());
    };
    std::vector<QPointF> tangents(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF before = i > 0 ? through[i - 1] : through[i];
        const QPointF next = i + 1 < n ? through[i + 1] : after.value_or(through[i]);
        // An inner point takes half the step from its predecessor to its successor. At an end with
        // only one neighbour the whole step is used. Through (0,0), (10,0), (20,10) with nothing
        // known before or after, the tangents are (10,0), (10,5) and (10,10). Here `after` is a
        // point that follows the curve, whereas `arriving` is a direction.
        tangents[i] = (next - before) / (i > 0 && (i + 1 < n || after) ? 2.0 : 1.0);
    }
    // Only the direction of `arriving` is used; its length is replaced by the distance to the next
    // point, so a long run-up does not make the curve bulge. This reads through[1], so the caller
    // must pass at least two points.
    if (arriving) {
        const double length = std::hypot(arriving->x(), arriving->y());
        if (length > 0)
            tangents[0] = *arriving / length * distance(through[0], through[1]);
    }
    std::vector<QPointF> path;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const QPointF p0 = through[i], p3 = through[i + 1];
        // A third of the tangent on either side turns the tangent form of the segment into Bezier
        // control points. Neighbouring segments share the tangent at their common point, which
        // keeps the direction continuous there.
        const auto segment = cubic(p0, p0 + tangents[i] / 3.0, p3 - tangents[i + 1] / 3.0, p3);
        // From the second segment on, the first sample is skipped because it repeats the last one
        // of the segment before.
        path.insert(path.end(), path.empty() ? segment.begin() : segment.begin() + 1,
                    segment.end());
    }
    return rasterize(path);
}

// A smooth curve between a join point and a letter's stroke end, leaving each
// in the direction given, so the pen's line has no corner at either.
Bezier joinCurve(QPoint from, QPointF fromDirection, QPointF to, QPointF toDirection,
                 bool joinFirst, double toHandle = 1.0, double fromHandle = 1.0)
{
    const double distance = std::hypot(to.x() - from.x(), to.y() - from.y());
    const double handle = std::max(2.0, distance * 0.4);
    // A stroke that ends heading away from the join turns back on the spot,
    // a cusp, rather than in a wide loop; at the join itself the pen always
    // keeps the join's direction, so two letters meet smoothly.
    const QPointF chord = (to - QPointF(from)) / std::max(distance, 1.0);
    const auto alongAt = [&](QPointF d, bool join) {
        return join || d.x() * chord.x() + d.y() * chord.y() >= 0 ? 1.0 : 0.0;
    };
    // Short handles turn sharply near an end: they grow until the curve has
    // no kink of its own.
    // A longer handle must not swing the curve further below its ends.
    const auto lowest = [](const Bezier &b) {
        double y = -1e9;
        for (QPointF p : sampled(b, 8))
            y = std::max(y, p.y());
        return y;
    };
    Bezier curve;
    for (double grow : {1.0, 1.3, 1.6, 2.0, 2.5}) {
        const Bezier tried = rounded(Bezier{
            QPointF(from),
            QPointF(from) +
                fromDirection * handle * alongAt(fromDirection, joinFirst) * fromHandle * grow,
            to - toDirection * handle * alongAt(toDirection, !joinFirst) * toHandle * grow, to});
        if (grow > 1.0 &&
            lowest(tried) > std::max(lowest(curve), std::max(double(from.y()), to.y())) + 0.5)
            break;
        curve = tried;
        if (sharpTurns(sampled(curve, 16)).empty())
            break;
    }
    // Over a short way, long handles tie a knot at the join (into е, ш):
    // shorter ones turn gently there instead.
    for (double shrink : {0.7, 0.5, 0.35, 0.25}) {
        if (distance >= 10 || sharpTurns(sampled(curve, 16)).empty())
            break;
        const Bezier tried = rounded(Bezier{
            QPointF(from),
            QPointF(from) +
                fromDirection * handle * alongAt(fromDirection, joinFirst) * fromHandle * shrink,
            to - toDirection * handle * alongAt(toDirection, !joinFirst) * toHandle * shrink, to});
        // Judged with the lines it joins, so it turns gently at its ends too.
        std::vector<QPointF> path = sampled(tried, 64);
        path.insert(path.begin(), QPointF(from) - fromDirection * 2.0);
        path.push_back(to + toDirection * 2.0);
        if (sharpTurns(path).empty())
            curve = tried;
    }
    return curve;
}

} // namespace

bool neighbours(QPoint a, QPoint b)
{
    // Eight-way adjacency, diagonals included. A point is not its own neighbour, which thinCorners
    // relies on to keep the tip of a line that turns straight back.
    return a != b && std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

QMap<QString, LetterHint> readHints(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw GenerationError("cannot read the hint file " + path.toStdString());
    QMap<QString, LetterHint> hints;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNumber = 0;
    static const QRegularExpression point(R"(^([~^=@!:]*)(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?)$)");
    while (!in.atEnd()) {
        ++lineNumber;
        QString line = in.readLine();
        line = line.left(line.indexOf('#')).trimmed();
        if (line.isEmpty())
            continue;
        const QString letter = line.section(' ', 0, 0);
        LetterHint hint;
        const QStringList strokes = line.section(' ', 1).split('|');
        for (QString stroke : strokes) {
            stroke = stroke.trimmed();
            if (stroke.startsWith('>')) {
                hint.exitStroke = int(hint.strokes.size());
                hint.exitRises = stroke.startsWith(">/");
                stroke = stroke.mid(hint.exitRises ? 2 : 1).trimmed();
            }
            if (stroke.startsWith('%')) {
                hint.slantStroke = int(hint.strokes.size());
                stroke = stroke.mid(1).trimmed();
            }
            std::vector<Waypoint> waypoints;
            for (const QString &token : stroke.split(' ', Qt::SkipEmptyParts)) {
                const auto match = point.match(token);
                if (!match.hasMatch())
                    throw GenerationError(QString("hint line %1: '%2' is not x,y")
                                              .arg(lineNumber)
                                              .arg(token)
                                              .toStdString());
                const QString mark = match.captured(1);
                waypoints.push_back(
                    {QPointF(match.captured(2).toDouble(), match.captured(3).toDouble()),
                     mark.contains('~') || mark.contains('='), mark.contains('^'),
                     mark.contains('='), mark.contains('@'), mark.contains('!'),
                     mark.contains(':')});
            }
            if (waypoints.empty())
                throw GenerationError(
                    QString("hint line %1: empty stroke").arg(lineNumber).toStdString());
            hint.strokes.push_back(std::move(waypoints));
        }
        if (hints.contains(letter))
            throw GenerationError(QString("hint line %1: second hint for %2")
                                      .arg(lineNumber)
                                      .arg(letter)
                                      .toStdString());
        hints.insert(letter, hint);
    }
    return hints;
}

std::vector<QPoint> rasterize(const std::vector<QPointF> &path)
{
    std::vector<QPoint> dots;
    for (const QPointF &p : path) {
        // Each sample is rounded to a dot, and samples landing on the previous dot add nothing. A
        // jump from (0,0) to (3,1) takes three steps, (1,0), (2,1), (3,1), so successive dots are
        // always neighbours however sparse the path is.
        const QPoint q(int(std::lround(p.x())), int(std::lround(p.y())));
        if (dots.empty()) {
            dots.push_back(q);
            continue;
        }
        const QPoint last = dots.back();
        if (q == last)
            continue;
        // A jump of more than one pixel is filled in, one step at a time along
        // the longer axis.
        const int steps = std::max(std::abs(q.x() - last.x()), std::abs(q.y() - last.y()));
        for (int s = 1; s <= steps; ++s) {
            const QPoint r(last.x() + int(std::lround(double(q.x() - last.x()) * s / steps)),
                           last.y() + int(std::lround(double(q.y() - last.y()) * s / steps)));
            if (r != dots.back())
                dots.push_back(r);
        }
    }
    return dots;
}

std::vector<QPoint> thinCorners(const std::vector<QPoint> &dots)
{
    if (dots.size() < 3)
        return dots;
    std::vector<QPoint> out{dots.front()};
    for (std::size_t i = 1; i + 1 < dots.size(); ++i) {
        // The comparison is with the last dot kept, not with dots[i - 1], so two dots in a row are
        // not dropped into a gap. The staircase (0,0), (1,0), (1,1), (2,1), (2,2) becomes (0,0),
        // (1,1), (2,2). Both end dots are always kept.
        const QPoint before = out.back(), after = dots[i + 1];
        if (neighbours(before, after) && before != after)
            continue;
        if (dots[i] != before)
            out.push_back(dots[i]);
    }
    if (dots.back() != out.back())
        out.push_back(dots.back());
    return out;
}

void Body::shift(int dx)
{
    for (Stroke &stroke : strokes) {
        for (QPoint &p : stroke.dots)
            p.rx() += dx;
        for (QPointF &p : stroke.cuts)
            p.rx() += dx;
    }
    if (entryAt)
        entryAt->rx() += dx;
}

void Body::shear(double perUnit)
{
    // The baseline stays put. With perUnit 0.1, a point at y = 55 moves 2 units right, and one at
    // y = 85, below the baseline, moves 1 unit left.
    map([perUnit](QPointF p) { return QPointF(p.x() + (75.0 - p.y()) * perUnit, p.y()); });
}

void Body::map(const std::function<QPointF(QPointF)> &f)
{
    const auto direction = [&f](QPointF at, QPointF d) { return unit(f(at + d) - f(at)); };
    for (Stroke &stroke : strokes) {
        std::vector<QPointF> path;
        for (QPoint p : stroke.dots)
            path.push_back(f(QPointF(p)));
        for (QPointF &p : stroke.cuts)
            p = f(p);
        // A dot stays a dot: its four pixels are only moved.
        if (stroke.dots.size() <= 4) {
            const QPoint move = (path.front() - QPointF(stroke.dots.front())).toPoint();
            for (QPoint &p : stroke.dots)
                p += move;
            continue;
        }
        stroke.startDirection = direction(QPointF(stroke.dots.front()), stroke.startDirection);
        stroke.endDirection = direction(QPointF(stroke.dots.back()), stroke.endDirection);
        stroke.dots = thinCorners(rasterize(path));
    }
    if (entryAt)
        entryAt = f(*entryAt);
}

void Body::fitCurves()
{
    for (Stroke &stroke : strokes) {
        stroke.curve = fitCurve(stroke.dots);
        for (QPointF at : stroke.cuts)
            stroke.curve = cutAt(stroke.curve, at);
        nameElements(stroke.curve);
        stroke.dots = dotsOf(stroke.curve);
        if (!isDot(stroke.curve)) {
            stroke.startDirection = unit(stroke.curve.front().segments.front().tangent(0));
            stroke.endDirection = unit(stroke.curve.back().segments.back().tangent(1));
        }
    }
}

QRect Body::bounds() const
{
    QRect box;
    // Each dot counts as a box one unit square, so dots from x = 10 to x = 12 give a width of 3. A
    // body without dots gives a null rectangle.
    for (const Stroke &stroke : strokes)
        for (QPoint p : stroke.dots)
            box = box.united(QRect(p, QSize(1, 1)));
    return box;
}

Body traceBody(const Skeleton &skeleton, const LetterHint *hint, const QString &name)
{
    Body body;
    if (!hint) {
        for (const auto &walk : skeleton.walkAll()) {
            if (walk.size() < std::size_t(skeleton.resolution()))
                body.strokes.push_back(dotStroke(skeleton.toBoard(walk.front())));
            else
                body.strokes.push_back(strokeFromPixels(skeleton, walk));
        }
        body.exitStroke = int(body.strokes.size()) - 1;
        return body;
    }
    for (const auto &waypoints : hint->strokes) {
        if (waypoints.size() == 1) {
            body.strokes.push_back(dotStroke(waypoints.front().at));
            continue;
        }
        // A stroke may start or end off the centre line on a straight move
        // (a lead-in), and free waypoints lie wherever they are put; every
        // other waypoint is taken to the line's nearest pixel.
        const auto pixelOf = [&](std::size_t k) {
            const bool offLine = waypoints[k].free || waypoints[k].offLine ||
                                 (k == 0 && waypoints[1].straight) ||
                                 (k == 0 && waypoints[1].free) ||
                                 (k + 1 == waypoints.size() && waypoints[k].straight);
            return offLine ? skeleton.toPixel(waypoints[k].at) : skeleton.nearest(waypoints[k].at);
        };
        const auto fail = [&](std::size_t k) {
            return GenerationError(QString("%1: waypoints %2,%3 and %4,%5 are not on one line")
                                       .arg(name)
                                       .arg(waypoints[k - 1].at.x())
                                       .arg(waypoints[k - 1].at.y())
                                       .arg(waypoints[k].at.x())
                                       .arg(waypoints[k].at.y())
                                       .toStdString());
        };
        std::vector<QPointF> cuts;
        for (std::size_t k = 0; k < waypoints.size(); ++k)
            if (waypoints[k].cut)
                cuts.push_back(skeleton.toBoard(pixelOf(k)));
        std::vector<QPoint> pixels;
        const auto append = [&](const std::vector<QPoint> &leg) {
            for (QPoint p : leg)
                if (pixels.empty() || pixels.back() != p)
                    pixels.push_back(p);
        };
        QPoint from = pixelOf(0);
        for (std::size_t k = 1; k < waypoints.size(); ++k) {
            if (waypoints[k].free) {
                std::size_t last = k;
                while (last + 1 < waypoints.size() && waypoints[last + 1].free)
                    ++last;
                std::vector<QPointF> through{QPointF(from)};
                for (std::size_t j = k; j <= last; ++j) {
                    through.emplace_back(pixelOf(j));
                    if (waypoints[j].entry && body.strokes.empty())
                        body.entryAt = skeleton.toBoard(pixelOf(j));
                }
                // The curve leaves in the pen's direction so far and heads
                // for whatever follows it.
                std::optional<QPointF> arriving;
                if (pixels.size() > std::size_t(3 * skeleton.resolution()))
                    arriving = QPointF(pixels.back() -
                                       pixels[pixels.size() - 1 - 3 * skeleton.resolution()]);
                std::optional<QPointF> after;
                if (last + 1 < waypoints.size() && !waypoints[last].corner)
                    after = QPointF(pixelOf(last + 1));
                append(freeCurve(through, arriving, after));
                from = pixelOf(last);
                k = last;
                continue;
            }
            const QPoint to = pixelOf(k);
            if (waypoints[k].entry && body.strokes.empty())
                body.entryAt = skeleton.toBoard(to);
            std::vector<QPoint> leg;
            if (waypoints[k].straight) {
                leg = straightLine(from, to);
            } else {
                // Back onto the line after a free waypoint.
                const QPoint onLine = skeleton.nearest(skeleton.toBoard(from));
                if (onLine != from)
                    append(straightLine(from, onLine));
                leg = skeleton.route(onLine, to);
            }
            if (leg.empty())
                throw fail(k);
            append(leg);
            from = to;
        }
        body.strokes.push_back(strokeFromPixels(skeleton, pixels));
        body.strokes.back().cuts = cuts;
    }
    body.exitStroke = hint->exitStroke >= 0 ? hint->exitStroke : int(body.strokes.size()) - 1;
    body.exitRises = hint->exitRises;
    body.slantStroke = hint->slantStroke;
    return body;
}

std::vector<QPoint> composeForm(const Body &body, std::optional<int> entryX,
                                std::optional<int> exitX, const JoinRules &rules,
                                std::vector<CurveStroke> *curves)
{
    std::vector<QPoint> dots;
    for (int s = 0; s < int(body.strokes.size()); ++s) {
        const Stroke &stroke = body.strokes[std::size_t(s)];
        CurveStroke curve = stroke.curve;
        std::vector<QPoint> line;
        auto from = stroke.dots.begin();
        if (s == 0 && entryX) {
            QPointF direction = stroke.startDirection;
            if (body.entryAt) {
                const auto distance = [&](QPoint p) {
                    return std::hypot(p.x() - body.entryAt->x(), p.y() - body.entryAt->y());
                };
                // The first place the stroke passes by it: a stroke that comes
                // down again near it (the top of л) is joined on its way up.
                from =
                    std::min_element(stroke.dots.begin(), stroke.dots.end(),
                                     [&](QPoint a, QPoint b) { return distance(a) < distance(b); });
                for (auto it = stroke.dots.begin(); it + 1 != stroke.dots.end(); ++it)
                    if (distance(*it) < 2.5 && distance(*it) <= distance(*(it + 1))) {
                        from = it;
                        break;
                    }
                const auto ahead = std::min(from + 3, stroke.dots.end() - 1);
                direction = unit(QPointF(*ahead - *from));
                curve = cutFrom(curve, QPointF(*from));
                if (!isDot(curve))
                    direction = unit(curve.front().segments.front().tangent(0));
            }
            // A letter begun at the top right of its oval, heading left (а, д,
            // о, с, ф), is reached there along its own side: the entry meets
            // the oval's left side at the join height and goes up it to the
            // start, on the line the pen then comes back down, so no second
            // line runs inside the oval beside the first.
            const bool headingLeft = direction.x() < 0 && direction.y() < -direction.x();
            Element along{QStringLiteral("entry"), false, {}};
            if (!body.entryAt && headingLeft && from->y() < rules.joinY - 8 && !isDot(curve)) {
                // Down the oval from its start, to the join height at most.
                std::vector<Bezier> down;
                for (const Element &element : curve)
                    for (const Bezier &segment : element.segments)
                        if (down.empty() || (down.back().p3.y() < rules.joinY && down.size() < 60))
                            down.push_back(segment);
                // The join meets the side where it comes in smoothest: the
                // way from the join point there turns least from both the
                // join's direction and the way up the side.
                const QPointF start(*entryX, rules.joinY);
                std::size_t best = 0;
                double bestAlong = -2, length = 0, bestLength = 0;
                for (std::size_t k = 0; k < down.size(); ++k) {
                    const Bezier &segment = down[k];
                    length += std::hypot(segment.p3.x() - segment.p0.x(),
                                         segment.p3.y() - segment.p0.y());
                    if (segment.p3.y() < rules.joinY - 7 || segment.p3.x() > from->x() - 10)
                        continue;
                    const QPointF chord = unit(segment.p3 - start), up = unit(-segment.tangent(1));
                    const double smoothness = std::min(chord.x() * rules.joinDirection.x() +
                                                           chord.y() * rules.joinDirection.y(),
                                                       chord.x() * up.x() + chord.y() * up.y());
                    if (smoothness > bestAlong) {
                        bestAlong = smoothness;
                        best = k + 1;
                        bestLength = length;
                    }
                }
                // Only a small letter's own oval, whose side comes down left
                // of where it began.
                if (best > 0 && bestLength <= 35) {
                    for (std::size_t k = best; k-- > 0;)
                        along.segments.push_back(
                            Bezier{down[k].p3, down[k].c2, down[k].c1, down[k].p0});
                    direction = unit(-down[best - 1].tangent(1));
                }
            }
            const Bezier entry =
                joinCurve(QPoint(*entryX, rules.joinY), rules.joinDirection,
                          along.segments.empty() ? QPointF(*from) : along.segments.front().p0,
                          direction, true);
            auto entryPieces = joinElements(QStringLiteral("entry"), entry);
            if (!along.segments.empty())
                entryPieces.push_back(along);
            // Where the entry turns back into the letter, the turn is a cusp.
            if (!isDot(curve) &&
                turnAt(sampled(entryPieces.back().segments.back(), 16), sampled(curve, 16), 1) > 35)
                curve.front().cusp = true;
            curve.insert(curve.begin(), entryPieces.begin(), entryPieces.end());
            line.clear();
            for (const Element &piece : entryPieces)
                for (const Bezier &segment : piece.segments)
                    for (QPoint p : dotsOf(segment))
                        if (line.empty() || line.back() != p)
                            line.push_back(p);
            if (!line.empty() && (line.back() == *from || along.segments.empty()))
                line.pop_back();
        }
        line.insert(line.end(), from, stroke.dots.end());
        if (s == body.exitStroke && exitX) {
            // A stroke that ends high and heading away from the join (the top
            // of о, the closed bowl of в) is left the way the school joins it:
            // from its top to the right, coming down to the join in a shallow
            // curve; one that ends low turns back along its last dots.
            const QPoint join(*exitX, rules.joinY);
            const QPointF chord = QPointF(join - stroke.dots.back());
            const bool high = stroke.dots.back().y() < rules.joinY - 3;
            QPointF leaving = stroke.endDirection;
            if (body.exitRises) {
                leaving = unit(QPointF(0.3, -0.95));
            } else if (leaving.x() * chord.x() + leaving.y() * chord.y() < 0) {
                leaving = high ? QPointF(0.995, 0.1) : -leaving;
                // Turned back, a stroke that ended going up and left (the bowl
                // of Р meeting its stem) would leave downward and sag under
                // the join: it leaves level.
                if (!high && leaving.y() > 0)
                    leaving = QPointF(1, 0);
            }
            // Coming down, the curve meets the join with a short handle, so it
            // barely dips under the join height before rising into it.
            // From a little under the join, a full handle would swing the
            // curve below its start before it rises.
            const double distance = std::hypot(chord.x(), chord.y());
            const double below = stroke.dots.back().y() - rules.joinY;
            const double toHandle =
                high ? 0.9 : std::clamp(below / (0.7 * std::max(2.0, distance * 0.4)), 0.35, 1.0);
            std::vector<Element> exitPieces;
            bool cusp = false;
            const Bezier exit = joinCurve(stroke.dots.back(), leaving, QPointF(join),
                                          rules.joinDirection, false, toHandle, body.exitHandle);
            if (high && !body.exitRises &&
                (below < -15 || !sharpTurns(sampled(exit, 16)).empty())) {
                // From above the join height, one curve falls and hooks up
                // into the join at a corner (and from high above, б's flag,
                // reads as the arch of п): the pen goes on over to the right,
                // comes down on a slant and rounds a shallow bottom into the
                // join.
                const QPointF end(stroke.dots.back()), to(join);
                const double width = to.x() - end.x(), depth = to.y() - end.y();
                const QPointF slant(std::sin(25 * M_PI / 180), std::cos(25 * M_PI / 180));
                const QPointF low(to.x() - std::min(7.0, width * 0.45),
                                  to.y() - std::min(3.0, depth * 0.4));
                const double drop = low.y() - end.y();
                const double bend =
                    std::min(3.5, std::hypot(to.x() - low.x(), to.y() - low.y()) * 0.45);
                const Bezier fall = rounded(
                    Bezier{end, end + leaving * (drop * 0.3), low - slant * (drop * 0.45), low});
                const Bezier rise =
                    rounded(Bezier{low, low + slant * bend, to - rules.joinDirection * bend, to});
                std::vector<QPointF> path = sampled(fall, 16);
                const std::vector<QPointF> up = sampled(rise, 16);
                path.insert(path.end(), up.begin() + 1, up.end());
                // Too short a way down to round its bottom (С), it keeps the
                // single curve with its cusp marked.
                if (sharpTurns(path).empty()) {
                    cusp = turnAt(sampled(curve, 16), sampled(fall, 16), 1) > 35;
                    exitPieces = {Element{QStringLiteral("exit"), false, {fall, rise}}};
                }
            }
            if (exitPieces.empty()) {
                // Where the pen turns back into the exit, the turn is a cusp.
                cusp = turnAt(sampled(curve, 16), sampled(exit, 16), 1) > 35;
                exitPieces = joinElements(QStringLiteral("exit"), exit);
            }
            exitPieces.front().cusp = cusp;
            curve.insert(curve.end(), exitPieces.begin(), exitPieces.end());
            for (const Element &piece : exitPieces)
                for (const Bezier &segment : piece.segments)
                    for (QPoint p : dotsOf(segment))
                        if (line.back() != p)
                            line.push_back(p);
        }
        for (QPoint p : line)
            if (dots.empty() || dots.back() != p)
                dots.push_back(p);
        if (curves)
            curves->push_back(std::move(curve));
    }
    return dots;
}

namespace {

std::optional<double> slantOf(const std::vector<std::vector<QPointF>> &lines)
{
    double sum = 0, weight = 0;
    for (const std::vector<QPointF> &dots : lines) {
        std::size_t i = 0;
        while (i + 1 < dots.size()) {
            if (dots[i + 1].y() <= dots[i].y()) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j + 1 < dots.size() && dots[j + 1].y() >= dots[j].y())
                ++j;
            const double top = dots[i].y(), drop = dots[j].y() - top;
            if (drop >= 12) {
                // The middle of the run, its curved ends left out, fitted by
                // x = a + b y; straight when no dot is 1.2 units off the line.
                std::vector<QPointF> middle;
                for (std::size_t k = i; k <= j; ++k)
                    if (dots[k].y() >= top + drop * 0.2 && dots[k].y() <= top + drop * 0.8)
                        middle.push_back(dots[k]);
                QPointF mean(0, 0);
                for (QPointF p : middle)
                    mean += p;
                mean /= double(std::max<std::size_t>(middle.size(), 1));
                double syy = 0, sxy = 0;
                for (QPointF p : middle) {
                    syy += (p.y() - mean.y()) * (p.y() - mean.y());
                    sxy += (p.y() - mean.y()) * (p.x() - mean.x());
                }
                const double b = syy > 0 ? sxy / syy : 0;
                double worst = 0;
                for (QPointF p : middle)
                    worst = std::max(worst, std::abs(p.x() - (mean.x() + b * (p.y() - mean.y()))));
                if (worst <= 1.2 && middle.size() >= 5) {
                    sum += std::atan(-b) * 180 / M_PI * drop;
                    weight += drop;
                }
            }
            i = j;
        }
    }
    if (weight == 0)
        return std::nullopt;
    return sum / weight;
}

} // namespace

std::optional<double> downStrokeSlant(const Body &body)
{
    std::vector<std::vector<QPointF>> lines;
    for (int s = 0; s < int(body.strokes.size()); ++s)
        if (body.slantStroke < 0 || s == body.slantStroke)
            lines.emplace_back(body.strokes[std::size_t(s)].dots.begin(),
                               body.strokes[std::size_t(s)].dots.end());
    return slantOf(lines);
}

std::optional<double> curveSlant(const Body &body)
{
    std::vector<std::vector<QPointF>> lines;
    for (int s = 0; s < int(body.strokes.size()); ++s)
        if ((body.slantStroke < 0 || s == body.slantStroke) &&
            !isDot(body.strokes[std::size_t(s)].curve))
            lines.push_back(sampled(body.strokes[std::size_t(s)].curve, 4));
    return slantOf(lines);
}
