// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/strokechecker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace strokecheck {

namespace {

// Points a stroke is resampled to, per x-height of the model's length: fine
// enough that the discrete Fréchet distance of two equal paths sampled apart
// stays far below the shape limit, coarse enough that a word's whole line
// costs well under a millisecond.
constexpr double pointsPerXHeight = 6;
constexpr qsizetype fewestPoints = 16;

// Fitted, an attempt may be from half to twice the model's size.
constexpr double smallest = 0.5;
constexpr double largest = 2;

// The share of the points that a fit is made again on.
constexpr double keptPart = 0.7;

// Every limit of a leniency is the normal one times this factor.
double factor(Leniency leniency)
{
    switch (leniency) {
    case Leniency::Indulgent:
        return 1.4;
    case Leniency::Exigeant:
        return 0.75;
    case Leniency::Normal:
        break;
    }
    return 1;
}

// Not hypot: no overflow to fear at a screen's scale, and several times faster.
double distance(QPointF a, QPointF b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

// Both strokes have the same count of points spaced alike along them, so a
// coupling of two strokes that are alike stays near the diagonal; only a band
// about it is walked, which keeps a word's whole line cheap. A coupling that
// would leave the band can only make the distance larger, never let a wrong
// stroke through. Every coupling crosses every row, so once a whole row is
// beyond the limit the distance is too, and it is given up as infinite.
// Along the way: the mean distance of a's points to the nearest of b's in the
// band, which a stroke a little longer or shorter in places does not move as
// it moves the distance of points paired by their place along the stroke.
struct Coupling
{
    double frechet;
    double meanNearest;
    // The same both ways, a's points to b's and b's to a's: a path with a
    // part more than the other (a tail, a loop) is as far from it as one with
    // a part less.
    double meanBoth;
};

// The band reaches an eighth of the stroke either way, and at most as many
// points as eight x-heights hold: a word's line that is off its model by more
// than that along its length is not the model's.
constexpr qsizetype widestBand = qsizetype(8 * pointsPerXHeight);

Coupling frechet(const Stroke &a, const Stroke &b, double limit)
{
    const qsizetype n = a.size();
    const qsizetype band = std::max(fewestPoints, std::min(n / 8, widestBand));
    constexpr double unreached = std::numeric_limits<double>::infinity();
    // Coupling distances row by row; only the previous row is kept. Plain
    // arrays: this loop is most of what a check costs.
    std::vector<double> rows(2 * std::size_t(n), unreached);
    double *previous = rows.data(), *current = rows.data() + n;
    const QPointF *pa = a.constData(), *pb = b.constData();
    const double beyond = limit * limit;
    double nearestSum = 0;
    std::vector<double> columnNearest(std::size_t(n), unreached);
    for (qsizetype i = 0; i < n; ++i) {
        double nearest = unreached, closest = unreached;
        const qsizetype from = std::max<qsizetype>(0, i - band);
        const qsizetype to = std::min(n - 1, i + band);
        // Left of the band the row still holds the row before last.
        if (from > 0)
            current[from - 1] = unreached;
        const double ax = pa[i].x(), ay = pa[i].y();
        for (qsizetype j = from; j <= to; ++j) {
            // Squared: the coupling only compares distances.
            const double dx = ax - pb[j].x(), dy = ay - pb[j].y();
            const double d = dx * dx + dy * dy;
            double reach;
            if (j == 0)
                reach = i == 0 ? d : previous[0];
            else if (i == 0)
                reach = current[j - 1];
            else
                reach = std::min(previous[j], std::min(previous[j - 1], current[j - 1]));
            const double here = std::max(reach, d);
            current[j] = here;
            nearest = std::min(nearest, here);
            closest = std::min(closest, d);
            columnNearest[std::size_t(j)] = std::min(columnNearest[std::size_t(j)], d);
        }
        if (nearest > beyond)
            return {unreached, unreached, unreached};
        nearestSum += std::sqrt(closest);
        std::swap(previous, current);
    }
    double columnSum = 0;
    for (double d : columnNearest)
        columnSum += std::sqrt(d);
    return {std::sqrt(previous[n - 1]), nearestSum / double(n),
            (nearestSum + columnSum) / double(2 * n)};
}

Stroke reversed(const Stroke &stroke)
{
    return Stroke(stroke.rbegin(), stroke.rend());
}

qsizetype pointCount(const Stroke &model, double xHeight)
{
    const double count = std::ceil(length(model) / xHeight * pointsPerXHeight);
    return std::max(fewestPoints, qsizetype(std::min(count, 1e6)));
}

// The learner's point mapped onto the model: model ≈ scale · learner + offset.
struct Fit
{
    double scale = 1;
    QPointF offset;
    QPointF operator()(QPointF p) const { return scale * p + offset; }
};

struct Pair
{
    Stroke learner; // resampled, as written
    Stroke model;   // resampled to the same count
};

// Least squares over the paired points, with one translation and one uniform
// scale and no rotation.
std::optional<Fit> fitPairs(const QList<Pair> &pairs)
{
    QPointF learnerMean, modelMean;
    qsizetype n = 0;
    for (const Pair &pair : pairs)
        for (qsizetype i = 0; i < pair.learner.size(); ++i, ++n) {
            learnerMean += pair.learner[i];
            modelMean += pair.model[i];
        }
    learnerMean /= double(n);
    modelMean /= double(n);
    double covariance = 0, variance = 0;
    for (const Pair &pair : pairs)
        for (qsizetype i = 0; i < pair.learner.size(); ++i) {
            const QPointF p = pair.learner[i] - learnerMean, q = pair.model[i] - modelMean;
            covariance += QPointF::dotProduct(p, q);
            variance += QPointF::dotProduct(p, p);
        }
    // A dot, or a path that runs against the model's: no size to speak of.
    if (variance <= 0 || covariance <= 0)
        return std::nullopt;
    Fit fit;
    fit.scale = covariance / variance;
    fit.offset = modelMean - fit.scale * learnerMean;
    return fit;
}

// A learner who set off from the wrong place leaves points that match
// nothing; they would drag the whole fit, so it is made again without the
// points of the new stroke that lie furthest from where the fit put them. The
// strokes accepted before it all take part: a stroke that was let through
// though it was wrong must go on weighing on the ones after it.
std::optional<Fit> robustFit(const QList<Pair> &pairs)
{
    const auto first = fitPairs(pairs);
    if (!first)
        return first;
    const Pair &last = pairs.last();
    QList<double> residuals;
    for (qsizetype i = 0; i < last.learner.size(); ++i)
        residuals.append(distance((*first)(last.learner[i]), last.model[i]));
    QList<double> sorted = residuals;
    const auto cut = sorted.begin() + qsizetype(double(sorted.size() - 1) * keptPart);
    std::nth_element(sorted.begin(), cut, sorted.end());
    const double limit = *cut;
    QList<Pair> kept = pairs;
    Pair &close = kept.last();
    close = {};
    for (qsizetype i = 0; i < last.learner.size(); ++i)
        if (residuals[i] <= limit) {
            close.learner.append(last.learner[i]);
            close.model.append(last.model[i]);
        }
    return fitPairs(kept).value_or(*first);
}

Pair pairOf(const Stroke &learner, const Stroke &model, double xHeight)
{
    const qsizetype n = pointCount(model, xHeight);
    return {resample(learner, n), resample(model, n)};
}

// The measures of one learner stroke against one model stroke, the strokes
// accepted before it taking part in the fit.
struct Comparison
{
    Measures measures;
    bool sized = true; // a fit was found
    Fit fit;           // the learner's stroke onto the model's
    Pair pair;         // the two, resampled alike
};

// The Fréchet distance of the fitted stroke, given up beyond the limit, and
// the mean distance of its points to the model's, which a shaky hand moves far
// less.
Coupling couplingOf(const Pair &pair, const Fit &fit, double limit)
{
    Stroke points;
    points.reserve(pair.learner.size());
    for (QPointF p : pair.learner)
        points.append(fit(p));
    return frechet(points, pair.model, limit);
}

std::pair<double, double> shapeOf(const Pair &pair, const Fit &fit, double limit)
{
    const Coupling c = couplingOf(pair, fit, limit);
    return {c.frechet, c.meanNearest};
}

// A hand that cuts its corners and rounds its loops writes a shorter path
// than the model of the same shape, which the shape already judges; a longer
// one is what a scribble or a loop too many leaves, and a stroke stopped short
// ends far from the model's end. A stroke shorter than the model's, that ends
// nearer to the model's end than a quarter of the length it lacks (the fit
// pulls a stroke stopped short towards the model's end), may miss its length
// by this much more.
constexpr double shorterSlack = 4.0 / 3;

bool lengthFits(const Measures &m, const Thresholds &t)
{
    const bool cut = m.shortfall > 0 && m.end < m.shortfall / 4;
    return m.lengthDifference <= t.length * (cut ? shorterSlack : 1);
}

bool fitsForward(const Measures &m, const Thresholds &t)
{
    return m.start <= t.start && m.shape <= t.shape && m.meanShape <= t.meanShape &&
           m.end <= t.end && lengthFits(m, t);
}

double unitOf(const Options &options)
{
    return options.height > 0 ? options.height : options.xHeight;
}

// A hand's largest slip grows with the movements a stroke takes, as the
// largest of that many draws does (the root of their count's logarithm): a
// word's long line may stray further at its worst point than a letter's
// stroke, for the same hand. Strokes up to shortStroke letter heights long
// are held to the limit itself.
constexpr double shortStroke = 4;

double strayFactor(double modelLength, double unit)
{
    const double movements = std::max(modelLength / unit, shortStroke);
    return std::sqrt(std::log(movements) / std::log(shortStroke));
}

// Over the model, a hand is never quite where the model is nor quite its
// size: the fit may move the letter by at most placeTolerance letter heights
// and scale it by at most heldScale, so that a letter written elsewhere still
// shows as written elsewhere.
constexpr double placeTolerance = 0.3;
constexpr double heldScale = 1.1;

Fit held(Fit fit, const QList<Pair> &pairs, double unit)
{
    QPointF centre;
    qsizetype n = 0;
    for (const Pair &pair : pairs)
        for (QPointF p : pair.learner) {
            centre += p;
            ++n;
        }
    centre /= double(std::max<qsizetype>(n, 1));
    const QPointF target = fit(centre);
    fit.scale = std::clamp(fit.scale, 1 / heldScale, heldScale);
    QPointF shift = target - centre;
    const double moved = std::hypot(shift.x(), shift.y());
    if (moved > placeTolerance * unit)
        shift *= placeTolerance * unit / moved;
    fit.offset = centre + shift - fit.scale * centre;
    return fit;
}

Fit fitOf(const QList<Pair> &pairs, const Options &options, bool *sized)
{
    const auto found = robustFit(pairs);
    if (options.placement == Placement::Fitted) {
        *sized = found.has_value();
        return found.value_or(Fit{});
    }
    *sized = true;
    return found ? held(*found, pairs, unitOf(options)) : Fit{};
}

// quick: only whether it fits counts, and the costly measures are left out
// as soon as a cheap one fails.
// resampled: the model stroke already resampled to its count, when one model
// stroke is compared with many.
// slack: how much more the stroke's shape may stray, for a word's line that
// is judged letter by letter as well.
Comparison compare(const Stroke &model, const Stroke &stroke, const QList<Pair> &before,
                   const Options &options, bool quick = false, const Stroke *resampled = nullptr,
                   double slack = 1)
{
    constexpr double unreached = std::numeric_limits<double>::infinity();
    const double u = unitOf(options);
    const Thresholds t = thresholds(options.leniency);
    Comparison result;
    Measures &m = result.measures;
    const Pair forward = resampled ? Pair{resample(stroke, resampled->size()), *resampled}
                                   : pairOf(stroke, model, options.xHeight);

    QList<Pair> pairs = before;
    pairs.append(forward);
    const Fit fit = fitOf(pairs, options, &result.sized);
    result.fit = fit;
    result.pair = forward;

    m.start = distance(fit(stroke.first()), model.first()) / u;
    m.end = distance(fit(stroke.last()), model.last()) / u;
    const double modelLength = length(forward.model);
    m.lengthRatio = modelLength > 0 ? length(forward.learner) * fit.scale / modelLength : 0;
    m.lengthDifference =
        std::abs(length(forward.learner) * fit.scale - modelLength) / std::max(modelLength, u);
    m.shortfall = std::max(modelLength - length(forward.learner) * fit.scale, 0.0) / u;
    m.size = 1 / fit.scale;
    m.reversedShape = unreached;
    if (quick && (m.start > t.start || m.end > t.end || !lengthFits(m, t))) {
        m.shape = m.meanShape = unreached;
        return result;
    }

    // Beyond twice the limit the distance only matters as being beyond it.
    const double stray = u * strayFactor(modelLength, u) * slack;
    const double limit = (quick ? 1 : 2) * t.shape * stray;
    const auto [shape, meanShape] = shapeOf(forward, fit, limit);
    m.shape = shape / stray;
    m.meanShape = meanShape / (u * slack);
    // The strokes before it are held to the same fit: a letter whose parts
    // do not hold together fails at the stroke that shows it.
    for (const Pair &pair : before) {
        if (quick && m.shape > t.shape)
            break;
        // Pairing the points in turn is one coupling, so the largest distance
        // of points in turn bounds the Fréchet distance: a stroke that stays
        // within the limit, or within what is already the largest, is not
        // coupled again.
        double inTurn = 0;
        for (qsizetype i = 0; i < pair.learner.size(); ++i)
            inTurn = std::max(inTurn, distance(fit(pair.learner[i]), pair.model[i]));
        if (inTurn / (u * strayFactor(length(pair.model), u)) <= std::max(m.shape, t.shape))
            continue;
        const double strayBefore = u * strayFactor(length(pair.model), u);
        m.shape =
            std::max(m.shape, shapeOf(pair, fit, 2 * t.shape * strayBefore).first / strayBefore);
    }

    // Run backwards only when it does not fit forwards: a word's long line
    // then costs one coupling, not two.
    if (quick || (fitsForward(m, t) && result.sized))
        return result;
    const Pair backward{reversed(forward.learner), forward.model};
    pairs.last() = backward;
    bool backSized = false;
    const Fit backFit = fitOf(pairs, options, &backSized);
    m.reversedShape = shapeOf(backward, backFit, t.shape * stray).first / stray;
    return result;
}

Fault judge(const Comparison &c, const Options &options)
{
    const Thresholds t = thresholds(options.leniency);
    const Measures &m = c.measures;
    if (fitsForward(m, t) && c.sized) {
        if (m.size < smallest)
            return Fault::TooSmall;
        if (m.size > largest)
            return Fault::TooLarge;
        return Fault::None;
    }
    if (m.reversedShape <= t.shape && m.reversedShape < m.shape / 2)
        return Fault::Backwards;
    // Fitted, a stroke of the wrong shape can be put anywhere: its start alone
    // is wrong only when the rest of it is where the model's is.
    if (m.start > t.start && (options.placement == Placement::InPlace || m.end <= t.end))
        return Fault::Start;
    return Fault::Shape;
}

// The stroke from the point at the given part of its length on.
Stroke tailOf(const Stroke &stroke, double part)
{
    const double from = length(stroke) * part;
    double walked = 0;
    for (qsizetype i = 1; i < stroke.size(); ++i) {
        const double piece = distance(stroke[i - 1], stroke[i]);
        if (walked + piece >= from && piece > 0) {
            Stroke tail{stroke[i - 1] + (from - walked) / piece * (stroke[i] - stroke[i - 1])};
            tail.append(stroke.mid(i));
            return tail;
        }
        walked += piece;
    }
    return {stroke.last()};
}

// Fitted, a stroke begun away from the model's start is moved and scaled
// along with the rest of it, so its start is found by its tail alone: the
// stroke whose later part is the whole model stroke was started elsewhere.
bool startedElsewhere(const Stroke &model, const Stroke &stroke, const QList<Pair> &before,
                      const Options &options)
{
    const Stroke resampled = resample(model, pointCount(model, options.xHeight));
    for (int step = 1; step <= 20; ++step)
        if (judge(compare(model, tailOf(stroke, 0.04 * step), before, options, true, &resampled),
                  options) == Fault::None)
            return true;
    return false;
}

Stroke joined(const Stroke &a, const Stroke &b)
{
    Stroke both = a;
    both.append(b);
    return both;
}

// A press and release that hardly moved is a dot; only a mark as small as a
// dot (ё's, й's) is written that way.
constexpr double dotSize = 0.1;       // x-heights, the farthest a click wanders
constexpr double markSize = 0.3;      // x-heights, the longest model stroke a dot may be
constexpr double scribbleLength = 2;  // times the model's length
constexpr double scribbleTurns = 1.5; // whole turns more than the model's

// Walked only as far as a mark's length: a word's line has thousands of points.
bool isMark(const Stroke &stroke, double xHeight)
{
    double walked = 0;
    for (qsizetype i = 1; i < stroke.size() && walked <= markSize * xHeight; ++i)
        walked += distance(stroke[i - 1], stroke[i]);
    return walked <= markSize * xHeight;
}

bool isDot(const Stroke &stroke, double xHeight)
{
    for (QPointF p : stroke)
        if (distance(p, stroke.first()) > dotSize * xHeight)
            return false;
    return true;
}

// How far a path turns, in whole turns, whichever way.
double turning(const Stroke &path)
{
    double total = 0;
    for (qsizetype i = 2; i < path.size(); ++i) {
        const QPointF a = path[i - 1] - path[i - 2], b = path[i] - path[i - 1];
        if (a.isNull() || b.isNull())
            continue;
        total += std::abs(std::atan2(a.x() * b.y() - a.y() * b.x(), QPointF::dotProduct(a, b)));
    }
    return total / (2 * M_PI);
}

bool isScribble(const Stroke &model, const Stroke &stroke, const Measures &m, double xHeight)
{
    if (m.lengthRatio > scribbleLength)
        return true;
    const Pair pair = pairOf(stroke, model, xHeight);
    return turning(pair.learner) > turning(pair.model) + scribbleTurns;
}

// The rival letter the strokes written so far are, if they fit one clearly
// better than the model at the same place after the same fit. Held to the
// most indulgent limits whatever the leniency: a rival is named at every one.
constexpr double rivalMargin = 0.9; // the rival's distance over the model's
// Or the rival's mean distance over the model's: the mean of a shaky hand's
// slips moves less than its worst one, so it tells two letters apart where
// the worst slip, as far from either, does not.
constexpr double rivalMeanMargin = 0.8;
// A rival nearer at its worst point is no nearer when it is further on
// average by more than this: a slip far from both letters made the worst
// point, and the rest of the stroke is the model's.
constexpr double rivalMeanTolerance = 1.05;
constexpr double rivalGap = 0.15; // letter heights a rival's stroke is off the model's at most

// How far a fit scales the strokes, either way: 2 for half or twice the size.
double sizeCost(double scale)
{
    return std::max(scale, 1 / scale);
}

// A rival counts at the first stroke it differs in: the strokes before are
// the model's, and so are their pairs with the learner's.
bool sharesStrokesBefore(const Rival &rival, const StrokeList &model, qsizetype next)
{
    if (rival.strokes.size() <= next)
        return false;
    for (qsizetype i = 0; i < next; ++i)
        if (rival.strokes[i].size() != model[i].size() ||
            rival.strokes[i].first() != model[i].first() ||
            rival.strokes[i].last() != model[i].last())
            return false;
    return true;
}

// Where a rival word's line differs from the model's: it starts as the
// model's and ends as the model's moved by the difference of their letters'
// widths. The window reaches a letter height further either way.
qsizetype walkedBack(const Stroke &s, qsizetype from, double reach)
{
    double walked = 0;
    while (from > 0 && walked < reach) {
        walked += distance(s[from - 1], s[from]);
        --from;
    }
    return from;
}

qsizetype walkedOn(const Stroke &s, qsizetype from, double reach)
{
    double walked = 0;
    while (from + 1 < s.size() && walked < reach) {
        walked += distance(s[from], s[from + 1]);
        ++from;
    }
    return from;
}

// For each of b's points, the one of a's that the cheapest coupling in the
// band pairs it with (the sum of the squared distances, where the Fréchet
// distance takes their largest): the path a hand took, not its worst slip. a
// and b have the same count of points, as a resampled pair. The band is half
// the Fréchet distance's: a line whose letters are off their place by more
// than four x-heights along it is not the model's.
QList<qsizetype> alignment(const Stroke &a, const Stroke &b)
{
    const qsizetype n = a.size();
    const qsizetype band = std::max(fewestPoints, std::min(n / 8, widestBand / 2));
    const qsizetype width = 2 * band + 1;
    constexpr double unreached = std::numeric_limits<double>::infinity();
    // A row holds the band about the diagonal: (i, j) at j - i + band.
    std::vector<double> rows(2 * std::size_t(width), unreached);
    double *previous = rows.data(), *current = rows.data() + width;
    // How each cell was reached: 0 from (i - 1, j - 1), 1 from (i - 1, j),
    // 2 from (i, j - 1).
    std::vector<unsigned char> way(std::size_t(n * width), 0);
    for (qsizetype i = 0; i < n; ++i) {
        std::fill(current, current + width, unreached);
        const qsizetype from = std::max<qsizetype>(0, i - band), to = std::min(n - 1, i + band);
        for (qsizetype j = from; j <= to; ++j) {
            const qsizetype c = j - i + band;
            const double dx = a[i].x() - b[j].x(), dy = a[i].y() - b[j].y();
            const double d = dx * dx + dy * dy;
            if (i == 0 && j == 0) {
                current[c] = d;
                continue;
            }
            double reach = unreached;
            unsigned char w = 0;
            if (i > 0 && j > 0)
                reach = previous[c];
            if (i > 0 && c + 1 < width && previous[c + 1] < reach) {
                reach = previous[c + 1];
                w = 1;
            }
            if (j > 0 && c > 0 && current[c - 1] < reach) {
                reach = current[c - 1];
                w = 2;
            }
            current[c] = reach + d;
            way[std::size_t(i * width + c)] = w;
        }
        std::swap(previous, current);
    }
    QList<qsizetype> match(n, 0);
    for (qsizetype i = n - 1, j = n - 1; i > 0 || j > 0;) {
        match[j] = i;
        const unsigned char w = way[std::size_t(i * width + (j - i + band))];
        i -= w != 2;
        j -= w != 1;
    }
    match[0] = 0;
    return match;
}

// The learner's line fitted onto the model's, and which of its points each
// of the model's pairs with: aligned once for a check, when first needed.
struct Aligned
{
    Stroke learner;
    QList<qsizetype> match;
};

const Aligned &alignedOf(Aligned &cache, const Pair &pair, const Fit &fit)
{
    if (cache.match.isEmpty()) {
        cache.learner.reserve(pair.learner.size());
        for (QPointF p : pair.learner)
            cache.learner.append(fit(p));
        cache.match = alignment(cache.learner, pair.model);
    }
    return cache;
}

// Where the window is in the learner's points: the stretch that the cheapest
// coupling of the whole window with some stretch of them (the sum of the
// squared distances) pairs it with, its ends free unless pinned to the first
// or last point. A letter's stem is written down over the join up into it, so
// the learner's point nearest to a window's end may be on the wrong pass: the
// coupling keeps to the order.
std::pair<qsizetype, qsizetype> stretchOf(const Stroke &learner, const Stroke &window,
                                          bool fromFirst, bool toLast)
{
    const qsizetype w = window.size(), s = learner.size();
    // Row by row, each cell with the cost of the cheapest coupling to it and
    // where in the learner's points it started.
    std::vector<std::pair<double, qsizetype>> rows(2 * std::size_t(s));
    auto *previous = rows.data(), *current = rows.data() + s;
    const QPointF *pl = learner.constData();
    for (qsizetype i = 0; i < w; ++i) {
        const double wx = window[i].x(), wy = window[i].y();
        for (qsizetype j = 0; j < s; ++j) {
            const double dx = wx - pl[j].x(), dy = wy - pl[j].y();
            const double here = dx * dx + dy * dy;
            std::pair<double, qsizetype> reach;
            if (i == 0)
                reach = !fromFirst || j == 0 ? std::pair(0.0, j) : current[j - 1];
            else {
                reach = previous[j];
                if (j > 0 && previous[j - 1].first < reach.first)
                    reach = previous[j - 1];
                if (j > 0 && current[j - 1].first < reach.first)
                    reach = current[j - 1];
            }
            current[j] = {reach.first + here, reach.second};
        }
        std::swap(previous, current);
    }
    qsizetype end = toLast ? s - 1 : 0;
    for (qsizetype j = 1; j < s && !toLast; ++j)
        if (previous[j].first < previous[end].first)
            end = j;
    return {previous[end].second, end};
}

constexpr double wordLine = 10; // letter heights: longer, a stroke joins letters
// Where a word differs from its rival, the rival's distance over the model's
// for the rival to be named, when it is no further on average; or its mean
// distance over the model's, when it is no further at its worst point: the
// ordinary hand's slips are as large as a small difference (ъ's hook, ш's
// tail), which its mean shows where the worst point does not.
constexpr double windowMargin = 0.75;
constexpr double windowMeanMargin = 0.75;

bool same(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// How many points from the first alike holds for, at most most: a rival
// word's line is the model's up to where it differs and no more after it, so
// the run is found by doubling and halving, where walking a long line's
// thousands of points for every rival was most of what its check cost.
template <typename Alike> qsizetype runOf(qsizetype most, Alike alike)
{
    qsizetype low = 0, step = 1; // alike holds below low
    while (low + step <= most && alike(low + step - 1)) {
        low += step;
        step *= 2;
    }
    qsizetype high = std::min(low + step - 1, most);
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (alike(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The line's window [from, to] and the learner's stretch that is it, both
// resampled alike, the learner's moved and scaled a little onto it: a word's
// line drifts, and only the shape here counts.
struct Local
{
    Stroke line, learner;
};

// A window is a letter or two: the learner may have written it a little
// larger or smaller than the line's fit has it, as a letter alone (a ъ for a
// ь makes the whole line's fit smaller).
constexpr double windowScale = 1.1;

// The learner's points moved onto the line's where they are on average, and
// scaled by at most most either way.
Fit localFit(const Stroke &learner, const Stroke &line, double most)
{
    Fit fit = fitPairs({{learner, line}}).value_or(Fit{});
    fit.scale = std::clamp(fit.scale, 1 / most, most);
    QPointF learnerMean, lineMean;
    for (qsizetype i = 0; i < learner.size(); ++i) {
        learnerMean += learner[i];
        lineMean += line[i];
    }
    fit.offset = (lineMean - fit.scale * learnerMean) / double(learner.size());
    return fit;
}

// The learner's stretch that is the window (resampled), fitted onto it with
// a scale of at most most either way. learner: the learner's points, [from,
// to] the ones the alignment pairs with the window. Fitted there, the stretch
// is found about them again with its own ends: a join up and the stem written
// down over it lie one on the other, and the alignment may cut the window's
// end on the wrong one.
Stroke stretchFor(const Stroke &window, const Stroke &learner, qsizetype from, qsizetype to,
                  double most)
{
    const qsizetype count = window.size();
    Fit fit = localFit(resample(learner.mid(from, to - from + 1), count), window, most);
    const qsizetype reach = qsizetype(pointsPerXHeight);
    const qsizetype lo = std::max<qsizetype>(0, from - reach);
    const qsizetype hi = std::min(learner.size() - 1, to + reach);
    Stroke around;
    around.reserve(hi - lo + 1);
    for (qsizetype i = lo; i <= hi; ++i)
        around.append(fit(learner[i]));
    // The line's own ends are the window's when it reaches them.
    const auto [a, b] = stretchOf(around, window, from == 0, to == learner.size() - 1);
    Stroke cut = resample(learner.mid(lo + a, std::max(b, a + 1) - a + 1), count);
    fit = localFit(cut, window, most);
    for (QPointF &p : cut)
        p = fit(p);
    return cut;
}

Local localOf(const Stroke &line, qsizetype from, qsizetype to, const Stroke &learner,
              qsizetype cutFrom, qsizetype cutTo, double xHeight)
{
    const Stroke window = line.mid(from, to - from + 1);
    Local local{resample(window, pointCount(window, xHeight)), {}};
    local.learner = stretchFor(local.line, learner, cutFrom, cutTo, windowScale);
    return local;
}

// The model's strokes as given, for a word: givenModel, whose points a rival
// word shares with the model exactly. line: the learner's line aligned with
// the model's, once.
const Rival *rivalOf(const Measures &expected, const QList<Pair> &before, const Stroke &stroke,
                     const StrokeList &model, const StrokeList &givenModel, const Options &options,
                     Aligned &aligned)
{
    const qsizetype next = before.size();
    const double u = unitOf(options);
    const Thresholds t = thresholds(Leniency::Indulgent);
    // Every rival is resampled to the model's count, once, and compared with
    // the learner's stroke resampled once: a word has many rivals.
    const Pair own = pairOf(stroke, model[next], options.xHeight);
    const qsizetype n = own.model.size();
    const Rival *found = nullptr;
    double best = rivalMargin * expected.shape;
    double bestMean = std::numeric_limits<double>::infinity();
    double ownMean = -1; // the model's mean distance both ways, once a rival needs it
    // A rival word is compared where it differs, after the model's own fit.
    QList<Pair> modelPairs = before;
    modelPairs.append(own);
    bool modelSized = false;
    const Fit modelFit = fitOf(modelPairs, options, &modelSized);
    const bool line = length(own.model) > wordLine * u;
    const Stroke &m = givenModel[next];
    QList<double> modelWalked;
    if (line) {
        modelWalked = QList<double>(m.size(), 0);
        for (qsizetype i = 1; i < m.size(); ++i)
            modelWalked[i] = modelWalked[i - 1] + distance(m[i - 1], m[i]);
    }
    double bestLocal = windowMargin;
    const bool modelMark = isMark(m, options.xHeight);
    for (const Rival &rival : options.rivals) {
        // Rivals are as given, not thinned: so is the model they are
        // held to.
        if (!sharesStrokesBefore(rival, givenModel, next))
            continue;
        // A line of several letters: compared only where the rival differs.
        const Stroke &r = rival.strokes[next];
        // A mark (ё's dots, й's breve) where the model has none, or none
        // where it has one: the pen lifts tell them apart, not this stroke.
        if (isMark(r, options.xHeight) != modelMark)
            continue;
        const qsizetype nm = m.size(), nr = r.size();
        qsizetype prefix = 0, suffix = 0;
        if (line) {
            prefix = runOf(std::min(nm, nr), [&](qsizetype k) { return same(m[k], r[k]); });
            const QPointF moved = r.last() - m.last();
            suffix = runOf(std::min(nm, nr) - prefix,
                           [&](qsizetype k) { return same(m[nm - 1 - k] + moved, r[nr - 1 - k]); });
        }
        // A rival whose pen lifts elsewhere (ё's dots, й's breve) has a line
        // of another length (the models' points are evenly spaced): its lifts
        // tell it apart, not this line.
        // Nor one whose line ends elsewhere for a lift of its own (хлёб's
        // line stops at ё for its dots, хлеб's goes on), and a line the same
        // as the model's is no rival.
        if (line && (std::abs(double(nr - nm)) > 0.3 * double(nm) ||
                     (rival.strokes.size() != model.size() && suffix < 2) ||
                     prefix + suffix >= std::min(nm, nr)))
            continue;
        if (prefix >= 2 || suffix >= 2) {
            const qsizetype from = walkedBack(m, std::min(prefix, nm - 1), u);
            const qsizetype modelTo = walkedOn(m, std::max(from, nm - 1 - suffix), u);
            const qsizetype rivalTo = walkedOn(r, std::max(from, nr - 1 - suffix), u);
            // The learner's stretch the alignment pairs with the window, where
            // a cut by the part of the length walked drifts along a long line.
            const Aligned &learner = alignedOf(aligned, own, modelFit);
            const double step = modelWalked.last() / double(n - 1);
            const auto pairedWith = [&](qsizetype i) {
                return learner
                    .match[std::clamp<qsizetype>(std::lround(modelWalked[i] / step), 0, n - 1)];
            };
            const qsizetype cutFrom = pairedWith(from);
            const qsizetype cutTo = std::max(cutFrom + 1, pairedWith(modelTo));
            const Local mine =
                localOf(m, from, modelTo, learner.learner, cutFrom, cutTo, options.xHeight);
            const Local theirs =
                localOf(r, from, rivalTo, learner.learner, cutFrom, cutTo, options.xHeight);
            // Beyond the limit over the margin, the model's distance only
            // matters as being beyond it. The rival nearer at its worst point
            // must be nearer on average too: a slip in the window, as far
            // from either, can make the rival's worst point the nearer one
            // where the rest of the window is the model's. Nearer on average
            // by the margin, it need only be no further at its worst.
            const Coupling ours = frechet(mine.learner, mine.line, t.shape * u / bestLocal);
            const double mineDistance = ours.frechet;
            const double limit = std::min(t.shape * u, bestLocal * mineDistance);
            const double noFurther = std::min(t.shape * u, mineDistance);
            const Coupling other = frechet(theirs.learner, theirs.line, noFurther);
            const bool nearer = !std::isfinite(ours.meanBoth) || other.meanBoth < ours.meanBoth;
            const bool nearerOnAverage =
                other.frechet < noFurther && other.meanBoth < windowMeanMargin * ours.meanBoth;
            if ((other.frechet < limit && nearer) || nearerOnAverage) {
                bestLocal = std::min(bestLocal, other.frechet / std::max(mineDistance, 1e-9));
                found = &rival;
            }
            continue;
        }
        const Stroke other = resample(rival.strokes[next], n);
        // Its points furthest from the model's in turn: where it differs.
        std::array<std::pair<double, qsizetype>, 4> apart{};
        for (qsizetype i = 0; i < n; ++i) {
            const std::pair<double, qsizetype> d{distance(other[i], own.model[i]), i};
            if (d > apart.back()) {
                apart.back() = d;
                std::sort(apart.begin(), apart.end(), std::greater<>());
            }
        }
        // The same stroke drawn a little differently is no rival.
        if (apart.front().first <= rivalGap * u)
            continue;
        QList<Pair> pairs = before;
        pairs.append({own.learner, other});
        bool sized = false;
        const Fit fit = fitOf(pairs, options, &sized);
        const double otherLength = length(other);
        const double lengthDifference =
            std::abs(length(own.learner) * fit.scale - otherLength) / std::max(otherLength, u);
        if (!sized || distance(fit(stroke.first()), other.first()) > t.start * u ||
            distance(fit(stroke.last()), other.last()) > t.end * u || lengthDifference > t.length)
            continue;
        // Given up beyond the limit: a rival no better at its worst point
        // may still be nearer on average.
        const double stray = u * strayFactor(otherLength, u);
        const double limit = t.shape * stray;
        // Every point of the rival is coupled to a point of the learner's in
        // the band about it: one of its own points with none of the learner's
        // within the limit, and the coupling need not be walked.
        const qsizetype band = std::max(fewestPoints, n / 8);
        bool within = true;
        for (const auto &[d, k] : apart) {
            double nearest = std::numeric_limits<double>::infinity();
            for (qsizetype i = std::max<qsizetype>(0, k - band); i <= std::min(n - 1, k + band);
                 ++i)
                nearest = std::min(nearest, distance(fit(own.learner[i]), other[k]));
            within = within && nearest <= limit;
        }
        if (!within)
            continue;
        const Coupling c = couplingOf(pairs.last(), fit, limit);
        const double shape = c.frechet, meanShape = c.meanNearest;
        if (shape / stray > t.shape || meanShape / u > t.meanShape)
            continue;
        if (ownMean < 0)
            ownMean =
                couplingOf(own, modelFit, std::numeric_limits<double>::infinity()).meanBoth / u;
        // A letter is written at about the model's size: of two letters
        // that fit alike, the one that needs the strokes scaled less is the
        // one written (a ц is a ч half as large again).
        const double scaled = sizeCost(fit.scale) / sizeCost(modelFit.scale);
        const double rivalShape = shape / stray * scaled, rivalMean = c.meanBoth / u * scaled;
        const bool closer = rivalShape < best && rivalMean < rivalMeanTolerance * ownMean;
        const bool nearer = rivalMean < rivalMeanMargin * ownMean && rivalMean < bestMean;
        if (!closer && !nearer)
            continue;
        // The one it looks most like. The strokes before are the model's:
        // they weigh in the model's distance already.
        if (closer)
            best = rivalShape;
        bestMean = std::min(bestMean, rivalMean);
        found = &rival;
    }
    return found;
}

// A fiftieth of an x-height: far below the resampling's sixth.
constexpr double thinSpacing = 0.02;

// The places in the stroke of the points thinned keeps.
QList<qsizetype> keptOf(const Stroke &stroke, double spacing)
{
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < stroke.size(); ++i)
        if (i == 0 || i + 1 == stroke.size() || stroke.size() < 3 ||
            distance(stroke[i], stroke[kept.last()]) >= spacing)
            kept.append(i);
    return kept;
}

Stroke thinned(const Stroke &stroke, double spacing)
{
    if (stroke.size() < 3)
        return stroke;
    Stroke kept;
    for (qsizetype i : keptOf(stroke, spacing))
        kept.append(stroke[i]);
    return kept;
}

StrokeList thinned(const StrokeList &strokes, double spacing)
{
    StrokeList out;
    out.reserve(strokes.size());
    for (const Stroke &s : strokes)
        out.append(thinned(s, spacing));
    return out;
}

// A word's line is judged letter by letter as well as whole: the learner's
// line is cut where the alignment pairs it with the ends of the model's
// letters, and each letter's piece, moved and scaled a little onto the
// letter's own, is held to a letter's limits. A long line drifts, which each
// letter's own place takes up, so the whole line is held more loosely
// (lineSlack); a letter written for another is as far from the model as it
// would be alone.
constexpr double lineSlack = 1.25;
constexpr double letterScale = 1.1;   // the most a piece is scaled, either way
constexpr double letterShape = 1.1;   // a piece's limit over a stroke's
constexpr double letterMean = 0.55;   // its mean distance both ways over a stroke's mean
constexpr double shortestPiece = 0.5; // letter heights; shorter, a piece is a join's end

// letters: the letter of each of the model's points.
bool lettersFit(const Stroke &model, const QList<qsizetype> &letters, const Pair &forward,
                const Fit &fit, const Options &options, Aligned &aligned)
{
    const double u = unitOf(options);
    const Thresholds t = thresholds(options.leniency);
    const qsizetype n = forward.model.size();
    const auto &[learner, match] = alignedOf(aligned, forward, fit);
    // Where each letter ends along the model, as a point of the resampled pair.
    double walked = 0;
    const double step = length(model) / double(n - 1);
    QList<qsizetype> ends{0};
    for (qsizetype i = 1; i < model.size(); ++i) {
        if (letters[i] != letters[i - 1])
            ends.append(std::clamp<qsizetype>(std::lround(walked / step), ends.last(), n - 1));
        walked += distance(model[i - 1], model[i]);
    }
    ends.append(n - 1);
    for (qsizetype k = 0; k + 1 < ends.size(); ++k) {
        const Stroke piece = forward.model.mid(ends[k], ends[k + 1] - ends[k] + 1);
        const qsizetype from = match[ends[k]], to = std::max(match[ends[k + 1]], from + 1);
        const double pieceLength = length(piece);
        if (pieceLength < shortestPiece * u)
            continue;
        const qsizetype count = pointCount(piece, options.xHeight);
        const Pair pair{resample(learner.mid(from, to - from + 1), count), resample(piece, count)};
        const Fit local = localFit(pair.learner, pair.model, letterScale);
        const double shapeLimit = letterShape * t.shape * u * strayFactor(pieceLength, u);
        const Coupling c = couplingOf(pair, local, shapeLimit);
        if (c.frechet > shapeLimit || c.meanBoth > letterMean * t.meanShape * u)
            return false;
    }
    return true;
}

} // namespace

Thresholds thresholds(Leniency leniency)
{
    const double f = factor(leniency);
    return {0.5 * f, 0.5 * f, 0.32 * f, 0.25 * f, 0.3 * f};
}

double length(const Stroke &stroke)
{
    double total = 0;
    for (qsizetype i = 1; i < stroke.size(); ++i)
        total += distance(stroke[i - 1], stroke[i]);
    return total;
}

Stroke resample(const Stroke &stroke, qsizetype count)
{
    Stroke points;
    if (stroke.isEmpty() || count <= 0)
        return points;
    points.reserve(count);
    const double total = length(stroke);
    if (count == 1 || total <= 0) {
        points.fill(stroke.first(), count);
        return points;
    }
    const double step = total / double(count - 1);
    points.append(stroke.first());
    qsizetype segment = 1;
    double walked = 0; // length up to stroke[segment - 1]
    for (qsizetype i = 1; i < count - 1; ++i) {
        const double target = step * double(i);
        double piece = distance(stroke[segment - 1], stroke[segment]);
        while (walked + piece < target && segment < stroke.size() - 1) {
            walked += piece;
            ++segment;
            piece = distance(stroke[segment - 1], stroke[segment]);
        }
        const double along = piece > 0 ? std::clamp((target - walked) / piece, 0.0, 1.0) : 0;
        points.append(stroke[segment - 1] + along * (stroke[segment] - stroke[segment - 1]));
    }
    points.append(stroke.last());
    return points;
}

Verdict checkStroke(const StrokeList &givenModel, const StrokeList &givenAccepted,
                    const Stroke &givenStroke, const Options &options)
{
    // Points far closer than the resampling's are left out once: a model
    // drawn from curves has many, and every comparison walks them.
    const double spacing = thinSpacing * options.xHeight;
    const StrokeList model = thinned(givenModel, spacing);
    const StrokeList accepted = thinned(givenAccepted, spacing);
    const Stroke stroke = thinned(givenStroke, spacing);
    Verdict verdict;
    const qsizetype next = accepted.size();
    verdict.modelStroke = next;
    if (next >= model.size() || stroke.isEmpty()) {
        verdict.fault = stroke.isEmpty() ? Fault::Dot : Fault::Shape;
        return verdict;
    }
    // A dot where a mark comes later is that mark, early.
    const auto mark = [&](const Stroke &s) { return isMark(s, options.xHeight); };
    if (isDot(stroke, options.xHeight) && !mark(model[next]) &&
        std::none_of(model.begin() + next + 1, model.end(), mark)) {
        verdict.fault = Fault::Dot;
        return verdict;
    }

    QList<Pair> before;
    for (qsizetype i = 0; i < next; ++i)
        before.append(pairOf(accepted[i], model[i], options.xHeight));

    // A word's line of several letters, with the letter of each of its points.
    QList<qsizetype> letters;
    if (next < options.letters.size() && options.letters[next].size() == givenModel[next].size())
        for (qsizetype i : keptOf(givenModel[next], spacing))
            letters.append(options.letters[next][i]);
    const bool lettered = !letters.isEmpty() && letters.first() != letters.last();
    const Comparison expected =
        compare(model[next], stroke, before, options, false, nullptr, lettered ? lineSlack : 1);
    Aligned aligned;
    verdict.measures = expected.measures;
    verdict.fault = judge(expected, options);
    if (verdict.fault != Fault::TooSmall && verdict.fault != Fault::TooLarge) {
        if (const Rival *rival =
                rivalOf(verdict.measures, before, stroke, model, givenModel, options, aligned)) {
            verdict.fault = Fault::LooksLike;
            verdict.looksLike = rival->letter;
            return verdict;
        }
    }
    if (verdict.fault == Fault::None && lettered &&
        !lettersFit(model[next], letters, expected.pair, expected.fit, options, aligned))
        verdict.fault = Fault::Shape;
    if (verdict.fault == Fault::None || verdict.fault == Fault::TooSmall ||
        verdict.fault == Fault::TooLarge)
        return verdict;

    // A stroke that is not the one expected may be one that comes later, or
    // the expected one run on into the next without lifting the pen.
    for (qsizetype later = next + 1; later < model.size(); ++later) {
        const Comparison c = compare(model[later], stroke, before, options, true);
        if (judge(c, options) == Fault::None) {
            verdict.fault = Fault::Later;
            verdict.modelStroke = later;
            verdict.measures = c.measures;
            return verdict;
        }
    }
    if (verdict.fault == Fault::Shape && options.placement == Placement::Fitted &&
        startedElsewhere(model[next], stroke, before, options)) {
        verdict.fault = Fault::Start;
        return verdict;
    }

    if (next + 1 < model.size()) {
        const Comparison c =
            compare(joined(model[next], model[next + 1]), stroke, before, options, true);
        if (judge(c, options) == Fault::None) {
            verdict.fault = Fault::Missing;
            verdict.modelStroke = next + 1;
            verdict.measures = c.measures;
            return verdict;
        }
    }
    if (verdict.fault == Fault::Shape &&
        isScribble(model[next], stroke, verdict.measures, options.xHeight))
        verdict.fault = Fault::Scribble;
    return verdict;
}

Attempt checkAttempt(const StrokeList &model, const StrokeList &learner, const Options &options)
{
    Attempt attempt;
    StrokeList accepted;
    for (const Stroke &stroke : learner) {
        const Verdict verdict = checkStroke(model, accepted, stroke, options);
        if (verdict.passed())
            accepted.append(stroke);
        attempt.verdicts.append(verdict);
    }
    attempt.matched = accepted.size();
    attempt.missing = model.size() - accepted.size();
    return attempt;
}

} // namespace strokecheck
