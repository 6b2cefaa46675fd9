// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokechecker.h"

#include <QCoreApplication>
#include <QString>

// One letter or word written stroke by stroke at one level: which stroke
// comes next, what to tell the learner about a stroke that does not match,
// when to show the model's stroke as a hint, and the stars at the end.
class Exercise
{
    Q_DECLARE_TR_FUNCTIONS(Exercise)

public:
    Exercise() = default;
    Exercise(StrokeList model, strokecheck::Options options);

    struct Outcome
    {
        strokecheck::Verdict verdict;
        QString message;       // empty for a stroke that matches
        QString praise;        // for a stroke that matches at the first try
        bool hint = false;     // the model writes the expected stroke once
        bool writeIn = false;  // missed too often: writeIn() writes it for the learner
        bool finished = false; // every stroke has matched
        int stars = 0;         // once finished
    };

    // A stroke the learner has just written. Once finished, nothing matches.
    Outcome submit(const Stroke &stroke);
    // The stroke expected, written for the learner as the model writes it,
    // so that nobody is stuck on one stroke; its misses still count.
    Outcome writeIn();
    // The learner took back the last stroke that matched.
    void takeBack();
    // The learner cleared the cell: the letter starts again, misses and all.
    void restart();

    const StrokeList &model() const { return model_; }
    qsizetype nextStroke() const { return accepted_.size(); }
    bool finished() const { return !model_.isEmpty() && accepted_.size() == model_.size(); }
    int misses() const { return misses_; }

    // The words a learner is told for a fault; looksLike names the letter
    // the strokes look like.
    static QString message(strokecheck::Fault fault, const QString &looksLike = {});
    // The misses on one stroke after which it is written for the learner.
    static constexpr int missesBeforeWriteIn = 3;
    // 3 with no miss, 2 with one or two, 1 otherwise.
    static int starsFor(int misses);

private:
    StrokeList model_;
    strokecheck::Options options_;
    StrokeList accepted_;
    int misses_ = 0;
    int missesOnStroke_ = 0;
    int praised_ = 0;
};
