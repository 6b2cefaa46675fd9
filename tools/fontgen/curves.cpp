// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves.h"
#include "strokes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double step = 0.25;       // resampling of the dots, in units
constexpr double sigma = 1.75;      // the smoothing's reach, in units
constexpr double cuspReach = 2.0;   // a turn back is judged over this on each side
constexpr double cuspAngle = 70;    // degrees
constexpr double knotSpacing = 3.0; // between the ends of two Bézier segments

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

QPointF unit(QPointF v)
{
    const double l = length(v);
    return l > 0 ? v / l : QPointF(1, 0);
}

double turn(QPointF a, QPointF b)
{
    const double la = length(a), lb = length(b);
    if (la == 0 || lb == 0)
        return 0;
    const double c = std::clamp((a.x() * b.x() + a.y() * b.y()) / (la * lb), -1.0, 1.0);
    return std::acos(c) * 180 / M_PI;
}

std::vector<QPointF> resample(const std::vector<QPointF> &path, double spacing)
{
    std::vector<QPointF> out{path.front()};
    double carried = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QPointF a = path[i - 1], b = path[i];
        const double l = length(b - a);
        double at = spacing - carried;
        while (at <= l) {
            out.push_back(a + (b - a) * (at / l));
            at += spacing;
        }
        carried = l - (at - spacing);
    }
    if (length(out.back() - path.back()) > spacing * 0.3)
        out.push_back(path.back());
    else
        out.back() = path.back();
    return out;
}

// A Gaussian running mean; past each end the line is mirrored through the
// end point, so the ends stay and the line leaves them straight on.
std::vector<QPointF> smoothed(const std::vector<QPointF> &p)
{
    const int n = int(p.size());
    if (n < 3)
        return p;
    const double s = sigma / step;
    const int reach = int(std::ceil(3 * s));
    const auto at = [&](int i) {
        if (i < 0)
            return 2 * p.front() - p[std::size_t(std::min(-i, n - 1))];
        if (i >= n)
            return 2 * p.back() - p[std::size_t(std::max(2 * (n - 1) - i, 0))];
        return p[std::size_t(i)];
    };
    std::vector<QPointF> out(p.size());
    for (int i = 0; i < n; ++i) {
        QPointF sum(0, 0);
        double weight = 0;
        for (int k = -reach; k <= reach; ++k) {
            const double w = std::exp(-0.5 * k * k / (s * s));
            sum += at(i + k) * w;
            weight += w;
        }
        out[std::size_t(i)] = sum / weight;
    }
    out.front() = p.front();
    out.back() = p.back();
    return out;
}

// Hermite segments through knots a few units apart, the tangents read off
// the smoothed line.
std::vector<Bezier> fitted(const std::vector<QPointF> &s)
{
    const int n = int(s.size());
    std::vector<double> along(s.size(), 0);
    for (int i = 1; i < n; ++i)
        along[std::size_t(i)] =
            along[std::size_t(i - 1)] + length(s[std::size_t(i)] - s[std::size_t(i - 1)]);
    const double total = along.back();
    const int pieces = std::max(1, int(std::lround(total / knotSpacing)));
    std::vector<int> knots{0};
    for (int k = 1; k < pieces; ++k) {
        const double target = total * k / pieces;
        const auto it = std::lower_bound(along.begin(), along.end(), target);
        const int i = int(it - along.begin());
        if (i > knots.back() && i < n - 1)
            knots.push_back(i);
    }
    knots.push_back(n - 1);
    const auto tangentAt = [&](int i) {
        const int a = std::max(0, i - 2), b = std::min(n - 1, i + 2);
        return unit(s[std::size_t(b)] - s[std::size_t(a)]);
    };
    std::vector<Bezier> out;
    for (std::size_t k = 0; k + 1 < knots.size(); ++k) {
        const int i = knots[k], j = knots[k + 1];
        const double l = along[std::size_t(j)] - along[std::size_t(i)];
        const QPointF p0 = s[std::size_t(i)], p3 = s[std::size_t(j)];
        out.push_back(
            rounded(Bezier{p0, p0 + tangentAt(i) * (l / 3), p3 - tangentAt(j) * (l / 3), p3}));
    }
    return out;
}

} // namespace

std::vector<QPointF> sharpTurns(const std::vector<QPointF> &line, double degrees)
{
    const std::vector<QPointF> r = resample(line, 0.5);
    std::vector<double> t(r.size(), 0);
    for (std::size_t i = 2; i + 2 < r.size(); ++i)
        t[i] = turn(r[i] - r[i - 2], r[i + 2] - r[i]);
    std::vector<QPointF> found;
    for (std::size_t i = 2; i + 2 < r.size(); ++i)
        if (t[i] > degrees && t[i] >= t[i - 1] && t[i] > t[i + 1])
            found.push_back(r[i]);
    return found;
}

QPointF Bezier::at(double t) const
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
}

QPointF Bezier::tangent(double t) const
{
    const double u = 1 - t;
    return 3 * u * u * (c1 - p0) + 6 * u * t * (c2 - c1) + 3 * t * t * (p3 - c2);
}

double rounded(double v)
{
    return std::round(v * 100) / 100 + 0.0;
}

QPointF rounded(QPointF p)
{
    return QPointF(rounded(p.x()), rounded(p.y()));
}

Bezier rounded(const Bezier &b)
{
    return {rounded(b.p0), rounded(b.c1), rounded(b.c2), rounded(b.p3)};
}

bool isDot(const CurveStroke &curve)
{
    return curve.size() == 1 && curve.front().name == QLatin1String("dot");
}

CurveStroke fitCurve(const std::vector<QPoint> &dots)
{
    if (dots.size() <= 4) {
        QPointF centre(0, 0);
        for (QPoint p : dots)
            centre += QPointF(p);
        centre = rounded(centre / double(dots.size()));
        return {Element{QStringLiteral("dot"), false, {Bezier{centre, centre, centre, centre}}}};
    }
    std::vector<QPointF> path;
    path.reserve(dots.size());
    for (QPoint p : dots)
        path.emplace_back(p);
    const std::vector<QPointF> r = resample(path, step);
    const int n = int(r.size());
    const int reach = int(std::lround(cuspReach / step));
    std::vector<double> angle(r.size(), 0);
    for (int i = reach; i + reach < n; ++i)
        angle[std::size_t(i)] = turn(r[std::size_t(i)] - r[std::size_t(i - reach)],
                                     r[std::size_t(i + reach)] - r[std::size_t(i)]);
    std::vector<int> cuts{0};
    for (int i = reach; i + reach < n; ++i) {
        if (angle[std::size_t(i)] < cuspAngle)
            continue;
        bool peak = true;
        for (int k = std::max(0, i - reach); k <= std::min(n - 1, i + reach) && peak; ++k)
            if (angle[std::size_t(k)] > angle[std::size_t(i)] ||
                (angle[std::size_t(k)] == angle[std::size_t(i)] && k < i))
                peak = false;
        if (peak && i - cuts.back() >= reach)
            cuts.push_back(i);
    }
    if (n - 1 - cuts.back() < reach && cuts.size() > 1)
        cuts.back() = n - 1;
    else
        cuts.push_back(n - 1);
    const auto fit = [&] {
        CurveStroke curve;
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            std::vector<QPointF> piece(r.begin() + cuts[c], r.begin() + cuts[c + 1] + 1);
            curve.push_back(Element{QString(), c > 0, fitted(smoothed(piece))});
        }
        return curve;
    };
    // A turn too tight for the smoothing to round (a small hook, the meeting
    // of two strokes at an angle) is a corner of the letter: it becomes a
    // cusp too, and the line on each side is smoothed on its own.
    CurveStroke curve = fit();
    for (int pass = 0; pass < 4; ++pass) {
        bool added = false;
        for (QPointF k : sharpTurns(sampled(curve, 8))) {
            int best = 0;
            for (int i = 0; i < n; ++i)
                if (length(r[std::size_t(i)] - k) < length(r[std::size_t(best)] - k))
                    best = i;
            const bool near = std::any_of(cuts.begin(), cuts.end(), [&](int c) {
                return length(r[std::size_t(c)] - k) <= 1.0;
            });
            if (near || best < 4 || best > n - 5)
                continue;
            cuts.insert(std::upper_bound(cuts.begin(), cuts.end(), best), best);
            added = true;
        }
        if (!added)
            break;
        curve = fit();
    }
    return curve;
}

double turnAt(const std::vector<QPointF> &before, const std::vector<QPointF> &after, double reach)
{
    const auto walk = [reach](const std::vector<QPointF> &line, bool backwards) {
        double walked = 0;
        const int n = int(line.size());
        for (int k = 1; k < n; ++k) {
            const QPointF a = line[std::size_t(backwards ? n - k : k - 1)];
            const QPointF b = line[std::size_t(backwards ? n - 1 - k : k)];
            walked += length(b - a);
            if (walked >= reach)
                return b;
        }
        return line[backwards ? 0 : std::size_t(n - 1)];
    };
    const QPointF at = after.front();
    return turn(at - walk(before, true), walk(after, false) - at);
}

std::vector<QPointF> sampled(const Bezier &b, double perUnit)
{
    const double l = length(b.c1 - b.p0) + length(b.c2 - b.c1) + length(b.p3 - b.c2);
    const int count = std::max(1, int(std::ceil(l * perUnit)));
    std::vector<QPointF> out;
    for (int i = 0; i <= count; ++i)
        out.push_back(b.at(double(i) / count));
    return out;
}

std::vector<QPointF> sampled(const CurveStroke &curve, double perUnit)
{
    std::vector<QPointF> out;
    for (const Element &e : curve)
        for (const Bezier &b : e.segments) {
            const auto s = sampled(b, perUnit);
            out.insert(out.end(), out.empty() ? s.begin() : s.begin() + 1, s.end());
        }
    return out;
}

std::vector<QPoint> dotsOf(const Bezier &segment)
{
    return thinCorners(rasterize(sampled(segment, 16)));
}

std::vector<QPoint> dotsOf(const CurveStroke &curve)
{
    if (isDot(curve)) {
        const QPointF c = curve.front().segments.front().p0;
        const QPoint p(int(std::floor(c.x())), int(std::floor(c.y())));
        return {p, p + QPoint(1, 0), p + QPoint(1, 1), p + QPoint(0, 1)};
    }
    return thinCorners(rasterize(sampled(curve, 16)));
}

CurveStroke cutFrom(const CurveStroke &curve, QPointF from)
{
    if (isDot(curve))
        return curve;
    // The first place the curve passes by it, as the dots are joined there.
    std::size_t bestE = 0, bestS = 0;
    double bestT = 0, bestD = 1e9;
    bool found = false;
    for (std::size_t e = 0; e < curve.size() && !found; ++e)
        for (std::size_t s = 0; s < curve[e].segments.size() && !found; ++s)
            for (int i = 0; i <= 64; ++i) {
                const double t = i / 64.0;
                const double d = length(curve[e].segments[s].at(t) - from);
                if (d < bestD) {
                    bestD = d;
                    bestE = e;
                    bestS = s;
                    bestT = t;
                } else if (bestD < 1.5 && d > bestD + 0.5) {
                    found = true;
                    break;
                }
            }
    CurveStroke out(curve.begin() + long(bestE), curve.end());
    Element &first = out.front();
    first.cusp = false;
    first.segments.erase(first.segments.begin(), first.segments.begin() + long(bestS));
    Bezier &b = first.segments.front();
    // The rest of the segment after t, by de Casteljau.
    const double t = bestT;
    const QPointF ab = b.p0 + (b.c1 - b.p0) * t, bc = b.c1 + (b.c2 - b.c1) * t,
                  cd = b.c2 + (b.p3 - b.c2) * t;
    const QPointF abc = ab + (bc - ab) * t, bcd = bc + (cd - bc) * t;
    const QPointF on = abc + (bcd - abc) * t;
    // Moved with its first handle, the start keeps its direction.
    b = rounded(Bezier{from, bcd + (from - on), cd, b.p3});
    return out;
}

CurveStroke cutAt(const CurveStroke &curve, QPointF at)
{
    if (isDot(curve))
        return curve;
    // Judged along each element, leaving out a unit at each of its ends: a
    // bowl that closes where it began is cut where it closes, not at its start.
    std::size_t bestE = 0, bestS = 0;
    double bestT = 0, bestD = 1e9;
    for (std::size_t e = 0; e < curve.size(); ++e) {
        double total = 0;
        for (const Bezier &b : curve[e].segments)
            total += length(b.p3 - b.p0);
        double along = 0;
        for (std::size_t s = 0; s < curve[e].segments.size(); ++s) {
            const Bezier &b = curve[e].segments[s];
            QPointF last = b.p0;
            for (int i = 0; i <= 64; ++i) {
                const QPointF p = b.at(i / 64.0);
                along += length(p - last);
                last = p;
                const double d = length(p - at);
                if (along > 1 && along < total - 1 && d < bestD) {
                    bestD = d;
                    bestE = e;
                    bestS = s;
                    bestT = i / 64.0;
                }
            }
        }
    }
    if (bestD > 3)
        return curve;
    const Element &whole = curve[bestE];
    Element first{QString(), whole.cusp, {}}, second{QString(), false, {}};
    first.segments.assign(whole.segments.begin(), whole.segments.begin() + long(bestS));
    const Bezier &b = whole.segments[bestS];
    const double t = bestT;
    const QPointF ab = b.p0 + (b.c1 - b.p0) * t, bc = b.c1 + (b.c2 - b.c1) * t,
                  cd = b.c2 + (b.p3 - b.c2) * t;
    const QPointF abc = ab + (bc - ab) * t, bcd = bc + (cd - bc) * t;
    const QPointF split = rounded(abc + (bcd - abc) * t);
    if (t > 0)
        first.segments.push_back(rounded(Bezier{b.p0, ab, abc, split}));
    if (t < 1)
        second.segments.push_back(rounded(Bezier{split, bcd, cd, b.p3}));
    second.segments.insert(second.segments.end(), whole.segments.begin() + long(bestS) + 1,
                           whole.segments.end());
    CurveStroke out(curve.begin(), curve.begin() + long(bestE));
    out.push_back(first);
    out.push_back(second);
    out.insert(out.end(), curve.begin() + long(bestE) + 1, curve.end());
    return out;
}

void nameElements(CurveStroke &curve)
{
    if (isDot(curve))
        return;
    for (Element &e : curve) {
        if (!e.name.isEmpty())
            continue;
        Bezier whole{e.segments.front().p0, {}, {}, e.segments.back().p3};
        std::vector<QPointF> s;
        for (const Bezier &b : e.segments) {
            const auto part = sampled(b, 4);
            s.insert(s.end(), s.empty() ? part.begin() : part.begin() + 1, part.end());
        }
        double top = 1e9, bottom = -1e9, lengthSum = 0, winding = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            top = std::min(top, s[i].y());
            bottom = std::max(bottom, s[i].y());
            if (i > 0)
                lengthSum += length(s[i] - s[i - 1]);
            if (i > 0 && i + 1 < s.size()) {
                const QPointF a = s[i] - s[i - 1], b = s[i + 1] - s[i];
                winding += std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y());
            }
        }
        winding = std::abs(winding) * 180 / M_PI;
        const double drop = whole.p3.y() - whole.p0.y();
        double meanY = 0;
        for (QPointF p : s)
            meanY += p.y();
        meanY /= double(s.size());
        // An oval is drawn round until the pen is back where it began; the
        // pen may stop short of a full turn there, as о and а do.
        // Or it closes on the stem the stroke comes up or down later (я),
        // which passes by both its ends.
        const auto passedLater = [&](QPointF p) {
            // Leaving out the first units after it, where the stroke only goes on.
            double along = 0;
            QPointF last = e.segments.back().p3;
            for (std::size_t k = std::size_t(&e - curve.data()) + 1; k < curve.size(); ++k)
                for (const Bezier &b : curve[k].segments)
                    for (QPointF q : sampled(b, 4)) {
                        along += length(q - last);
                        last = q;
                        if (along > 4 && length(q - p) <= 2.5)
                            return true;
                    }
            return false;
        };
        const bool closed = length(whole.p3 - whole.p0) <= std::max(3.0, 0.1 * (bottom - top));
        const bool closedOnStem = !closed && passedLater(whole.p0) && passedLater(whole.p3);
        if (meanY > 78 && top >= 70)
            e.name = QStringLiteral("tail");
        else if ((closed && winding >= 230) || (closedOnStem && winding >= 200))
            e.name = QStringLiteral("oval");
        else if (winding >= 300)
            e.name = QStringLiteral("loop");
        else if (drop >= 8 && s.back().y() >= bottom - 1.5)
            e.name = QStringLiteral("stem");
        else if (drop >= 8)
            e.name = QStringLiteral("stem with hook");
        else if (top < std::min(whole.p0.y(), whole.p3.y()) - 3 && winding >= 90)
            e.name = QStringLiteral("arch");
        else if (drop <= -8)
            e.name = QStringLiteral("upstroke");
        else if (winding >= 150)
            e.name = QStringLiteral("hook");
        else
            e.name = QStringLiteral("connecting stroke");
        (void)lengthSum;
    }
}

QString elementText(const Element &element)
{
    const auto number = [](double v) { return QString::number(rounded(v), 'f', 2); };
    const auto point = [&](QPointF p) { return number(p.x()) + ' ' + number(p.y()); };
    QString line = element.name;
    line.replace(' ', '-');
    if (element.cusp)
        line += '*';
    line += "  " + point(element.segments.front().p0);
    for (const Bezier &b : element.segments)
        line += "  " + point(b.c1) + ' ' + point(b.c2) + ' ' + point(b.p3);
    return line;
}

std::vector<Element> joinElements(const QString &name, const Bezier &join)
{
    std::vector<double> cuts;
    for (QPointF k : sharpTurns(sampled(join, 16))) {
        double best = 0, bestD = 1e9;
        for (int i = 1; i < 256; ++i) {
            const double d = length(join.at(i / 256.0) - k);
            if (d < bestD) {
                bestD = d;
                best = i / 256.0;
            }
        }
        cuts.push_back(best);
    }
    std::vector<Element> out;
    Bezier rest = join;
    double done = 0;
    for (double t : cuts) {
        // De Casteljau at the rest's own parameter.
        const double u = (t - done) / (1 - done);
        const QPointF ab = rest.p0 + (rest.c1 - rest.p0) * u,
                      bc = rest.c1 + (rest.c2 - rest.c1) * u,
                      cd = rest.c2 + (rest.p3 - rest.c2) * u;
        const QPointF abc = ab + (bc - ab) * u, bcd = bc + (cd - bc) * u;
        const QPointF at = rounded(abc + (bcd - abc) * u);
        out.push_back(Element{name, !out.empty(), {rounded(Bezier{rest.p0, ab, abc, at})}});
        rest = rounded(Bezier{at, bcd, cd, rest.p3});
        done = t;
    }
    out.push_back(Element{name, !out.empty(), {rest}});
    return out;
}
