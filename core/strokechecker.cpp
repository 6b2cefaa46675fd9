// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/strokechecker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Both strokes have the same count of points spaced alike along them, so a
// coupling of two strokes that are alike stays near the diagonal; only a band
// about it is walked, which keeps a word's whole line cheap. A coupling that
// would leave the band can only make the distance larger, never let a wrong
// stroke through.
double frechet(const Stroke &a, const Stroke &b)
{
    const qsizetype n = a.size();
    const qsizetype band = std::max(fewestPoints, n / 8);
    constexpr double unreached = std::numeric_limits<double>::infinity();
    // Coupling distances row by row; only the previous row is kept.
    QList<double> previous(n, unreached), current(n, unreached);
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype from = std::max<qsizetype>(0, i - band);
        const qsizetype to = std::min(n - 1, i + band);
        // Left of the band the row still holds the row before last.
        if (from > 0)
            current[from - 1] = unreached;
        for (qsizetype j = from; j <= to; ++j) {
            // Squared: the coupling only compares distances.
            const QPointF step = a[i] - b[j];
            const double d = QPointF::dotProduct(step, step);
            double reach;
            if (i == 0 && j == 0)
                reach = d;
            else if (i == 0)
                reach = current[j - 1];
            else if (j == 0)
                reach = previous[0];
            else
                reach = std::min({previous[j], previous[j - 1], current[j - 1]});
            current[j] = std::max(reach, d);
        }
        std::swap(previous, current);
    }
    return std::sqrt(previous[n - 1]);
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
};

// The Fréchet distance of the fitted stroke, and the mean distance of its
// points to the model's in turn, which a shaky hand moves far less.
std::pair<double, double> shapeOf(const Pair &pair, const Fit &fit)
{
    Stroke points;
    points.reserve(pair.learner.size());
    double sum = 0;
    for (qsizetype i = 0; i < pair.learner.size(); ++i) {
        points.append(fit(pair.learner[i]));
        sum += distance(points.last(), pair.model[i]);
    }
    return {frechet(points, pair.model), sum / double(points.size())};
}

bool fitsForward(const Measures &m, const Thresholds &t)
{
    return m.start <= t.start && m.shape <= t.shape && m.meanShape <= t.meanShape &&
           m.end <= t.end && m.lengthDifference <= t.length;
}

Comparison compare(const Stroke &model, const Stroke &stroke, const QList<Pair> &before,
                   const Options &options)
{
    const double h = options.xHeight;
    Comparison result;
    Measures &m = result.measures;
    const Pair forward = pairOf(stroke, model, h);

    Fit fit;
    if (options.placement == Placement::Fitted) {
        QList<Pair> pairs = before;
        pairs.append(forward);
        const auto found = robustFit(pairs);
        result.sized = found.has_value();
        if (found)
            fit = *found;
    }

    const auto [shape, meanShape] = shapeOf(forward, fit);
    m.shape = shape / h;
    // The strokes before it are held to the same fit: a letter whose parts
    // do not hold together fails at the stroke that shows it.
    for (const Pair &pair : before)
        m.shape = std::max(m.shape, shapeOf(pair, fit).first / h);
    m.meanShape = meanShape / h;
    m.start = distance(fit(stroke.first()), model.first()) / h;
    m.end = distance(fit(stroke.last()), model.last()) / h;
    const double modelLength = length(forward.model);
    m.lengthRatio = modelLength > 0 ? length(forward.learner) * fit.scale / modelLength : 0;
    m.lengthDifference =
        std::abs(length(forward.learner) * fit.scale - modelLength) / std::max(modelLength, h);
    m.size = 1 / fit.scale;

    // Run backwards only when it does not fit forwards: a word's long line
    // then costs one coupling, not two.
    if (fitsForward(m, thresholds(options.leniency)) && result.sized) {
        m.reversedShape = std::numeric_limits<double>::infinity();
        return result;
    }
    const Pair backward{reversed(forward.learner), forward.model};
    Fit backFit;
    if (options.placement == Placement::Fitted) {
        QList<Pair> pairs = before;
        pairs.append(backward);
        backFit = robustFit(pairs).value_or(Fit{});
    }
    m.reversedShape = shapeOf(backward, backFit).first / h;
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
    for (int step = 1; step <= 20; ++step)
        if (judge(compare(model, tailOf(stroke, 0.04 * step), before, options), options) ==
            Fault::None)
            return true;
    return false;
}

Stroke joined(const Stroke &a, const Stroke &b)
{
    Stroke both = a;
    both.append(b);
    return both;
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

Verdict checkStroke(const StrokeList &model, const StrokeList &accepted, const Stroke &stroke,
                    const Options &options)
{
    Verdict verdict;
    const qsizetype next = accepted.size();
    verdict.modelStroke = next;
    if (next >= model.size() || stroke.isEmpty()) {
        verdict.fault = Fault::Shape;
        return verdict;
    }

    QList<Pair> before;
    if (options.placement == Placement::Fitted)
        for (qsizetype i = 0; i < next; ++i)
            before.append(pairOf(accepted[i], model[i], options.xHeight));

    const Comparison expected = compare(model[next], stroke, before, options);
    verdict.measures = expected.measures;
    verdict.fault = judge(expected, options);
    if (verdict.fault == Fault::None || verdict.fault == Fault::TooSmall ||
        verdict.fault == Fault::TooLarge)
        return verdict;

    // A stroke that is not the one expected may be one that comes later, or
    // the expected one run on into the next without lifting the pen.
    for (qsizetype later = next + 1; later < model.size(); ++later) {
        const Comparison c = compare(model[later], stroke, before, options);
        if (judge(c, options) == Fault::None) {
            verdict = {Fault::Later, later, c.measures};
            return verdict;
        }
    }
    if (verdict.fault == Fault::Shape && options.placement == Placement::Fitted &&
        startedElsewhere(model[next], stroke, before, options)) {
        verdict.fault = Fault::Start;
        return verdict;
    }

    if (next + 1 < model.size()) {
        const Comparison c = compare(joined(model[next], model[next + 1]), stroke, before, options);
        if (judge(c, options) == Fault::None)
            verdict = {Fault::Missing, next + 1, c.measures};
    }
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
