// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokes.h"

#include <QObject>
#include <QTimer>

// Writes a model stroke by stroke, a few dots a frame, with a short rest
// between strokes. Driven by its own timer; tick() is one frame, so tests can
// step it without waiting.
class ModelAnimation : public QObject
{
    Q_OBJECT

public:
    enum class Speed
    {
        Slow,
        Medium,
        Fast
    };

    static constexpr int frameMs = 16;
    static constexpr int restFrames = 25; // between two strokes
    static int dotsPerFrame(Speed speed);
    // The speed matching the letter board's pause after each dot.
    static Speed speedForDelay(quint32 delayMs);

    explicit ModelAnimation(QObject *parent = nullptr);

    // Nothing shown until play().
    void setStrokes(const StrokeList &strokes);
    const StrokeList &strokes() const { return strokes_; }

    void play();        // from the first dot
    void showWhole();   // every stroke at once, no animation
    void togglePause(); // a held animation goes on flowing from the same dot
    void stepStroke();  // on to the end of the next stroke, then held
    void setSpeed(Speed speed) { speed_ = speed; }
    Speed speed() const { return speed_; }

    void tick();

    bool isRunning() const { return timer_.isActive(); }
    bool isHeld() const { return held_; }
    bool isFinished() const { return shown_ == total_; }
    // Dots shown over all strokes, in drawing order.
    qsizetype dotsShown() const { return shown_; }
    // Dots shown of one stroke: 0 before it starts, its size once written.
    qsizetype dotsShownOf(qsizetype stroke) const;
    qsizetype strokesWritten() const;

signals:
    void changed();

private:
    qsizetype endOfStrokeAt(qsizetype dot) const; // the first dot after its stroke
    void run();

    StrokeList strokes_;
    QList<qsizetype> starts_; // first dot of each stroke
    qsizetype total_ = 0;
    qsizetype shown_ = 0;
    qsizetype holdAt_ = -1; // held once this many dots are shown; -1 flows on
    int restLeft_ = 0;
    bool held_ = false;
    Speed speed_ = Speed::Medium;
    QTimer timer_;
};
