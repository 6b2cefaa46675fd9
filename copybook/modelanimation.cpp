// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/modelanimation.h"

#include "core/lettermodel.h"

#include <algorithm>
#include <cmath>

int ModelAnimation::dotsPerFrame(Speed speed)
{
    // One, three or eight font units a frame, whatever the models' sampling.
    static const int pointsPerUnit = int(std::lround(1 / modelSampleStep));
    switch (speed) {
    case Speed::Slow:
        return pointsPerUnit;
    case Speed::Medium:
        return 3 * pointsPerUnit;
    case Speed::Fast:
        break;
    }
    return 8 * pointsPerUnit;
}

ModelAnimation::Speed ModelAnimation::speedForDelay(quint32 delayMs)
{
    if (delayMs >= 10)
        return Speed::Slow;
    return delayMs >= 1 ? Speed::Medium : Speed::Fast;
}

ModelAnimation::ModelAnimation(QObject *parent) : QObject(parent)
{
    timer_.setInterval(frameMs);
    connect(&timer_, &QTimer::timeout, this, &ModelAnimation::tick);
}

void ModelAnimation::setStrokes(const StrokeList &strokes)
{
    timer_.stop();
    strokes_ = strokes;
    starts_.clear();
    total_ = 0;
    for (const Stroke &stroke : strokes_) {
        starts_.append(total_);
        total_ += stroke.size();
    }
    shown_ = 0;
    holdAt_ = -1;
    restLeft_ = 0;
    held_ = false;
    emit changed();
}

void ModelAnimation::play()
{
    shown_ = 0;
    holdAt_ = -1;
    restLeft_ = 0;
    held_ = false;
    run();
    emit changed();
}

void ModelAnimation::showWhole()
{
    timer_.stop();
    shown_ = total_;
    holdAt_ = -1;
    held_ = false;
    emit changed();
}

void ModelAnimation::togglePause()
{
    if (held_) {
        held_ = false;
        holdAt_ = -1;
        run();
    } else if (timer_.isActive()) {
        held_ = true;
        timer_.stop();
    }
    emit changed();
}

void ModelAnimation::stepStroke()
{
    if (isFinished())
        return;
    // Mid-stroke, the step ends that stroke; between two, it writes the next.
    holdAt_ = endOfStrokeAt(shown_);
    restLeft_ = 0;
    held_ = false;
    run();
    emit changed();
}

qsizetype ModelAnimation::endOfStrokeAt(qsizetype dot) const
{
    for (qsizetype i = 0; i < starts_.size(); ++i) {
        const qsizetype end = starts_[i] + strokes_[i].size();
        if (dot < end)
            return end;
    }
    return total_;
}

void ModelAnimation::run()
{
    if (!isFinished())
        timer_.start();
}

void ModelAnimation::tick()
{
    if (held_ || isFinished()) {
        timer_.stop();
        return;
    }
    if (restLeft_ > 0) {
        --restLeft_;
        return;
    }
    const qsizetype end = endOfStrokeAt(shown_);
    shown_ = std::min(end, shown_ + dotsPerFrame(speed_));
    if (shown_ == end) {
        if (holdAt_ >= 0 && shown_ >= holdAt_) {
            held_ = true;
            holdAt_ = -1;
            timer_.stop();
        } else {
            restLeft_ = restFrames;
        }
    }
    if (isFinished())
        timer_.stop();
    emit changed();
}

qsizetype ModelAnimation::dotsShownOf(qsizetype stroke) const
{
    if (stroke < 0 || stroke >= strokes_.size())
        return 0;
    return std::clamp<qsizetype>(shown_ - starts_[stroke], 0, strokes_[stroke].size());
}

qsizetype ModelAnimation::strokesWritten() const
{
    qsizetype written = 0;
    for (qsizetype i = 0; i < strokes_.size(); ++i)
        written += dotsShownOf(i) == strokes_[i].size() && !strokes_[i].isEmpty();
    return written;
}
