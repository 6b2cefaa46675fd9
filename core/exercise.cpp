// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exercise.h"

#include <iterator>

using strokecheck::Fault;

Exercise::Exercise(StrokeList model, strokecheck::Options options)
    : model_(std::move(model)), options_(std::move(options))
{
}

QString Exercise::message(Fault fault, const QString &looksLike)
{
    switch (fault) {
    case Fault::None:
        break;
    case Fault::Start:
        return tr("Commence ici");
    case Fault::Backwards:
        return tr("Dans l'autre sens");
    case Fault::Shape:
        return tr("La forme n'y est pas encore");
    case Fault::TooSmall:
        return tr("Trop petit");
    case Fault::TooLarge:
        return tr("Trop grand");
    case Fault::Later:
        return tr("Ce trait vient plus tard");
    case Fault::Missing:
        return tr("Il manque un trait");
    case Fault::LooksLike:
        // Letters are masculine in French: « un п », « un ш ».
        return looksLike.isEmpty() ? tr("Ce n'est pas encore cette lettre")
                                   : tr("On dirait un %1").arg(looksLike);
    case Fault::Scribble:
        return tr("Un seul trait, sans gribouiller");
    case Fault::Dot:
        break;
    }
    return {};
}

int Exercise::starsFor(int misses)
{
    return misses == 0 ? 3 : misses <= 2 ? 2 : 1;
}

Exercise::Outcome Exercise::submit(const Stroke &stroke)
{
    Outcome outcome;
    if (finished() || model_.isEmpty()) {
        outcome.verdict.fault = Fault::Shape;
        outcome.verdict.modelStroke = accepted_.size();
        outcome.message = message(Fault::Shape);
        return outcome;
    }
    outcome.verdict = strokecheck::checkStroke(model_, accepted_, stroke, options_);
    // A click is no stroke: nothing to say, and no miss.
    if (outcome.verdict.fault == Fault::Dot)
        return outcome;
    if (outcome.verdict.passed()) {
        if (missesOnStroke_ == 0) {
            // Said in turn, so that it never sounds the same twice running.
            const QString praises[] = {tr("Bien !"), tr("Très bien !"), tr("Bravo !")};
            outcome.praise = praises[praised_++ % std::size(praises)];
        }
        accepted_.append(stroke);
        missesOnStroke_ = 0;
        outcome.finished = finished();
        if (outcome.finished)
            outcome.stars = starsFor(misses_);
        return outcome;
    }
    ++misses_;
    ++missesOnStroke_;
    // Shown once, at the second miss; at the third the stroke is written for the learner.
    outcome.hint = missesOnStroke_ == 2;
    outcome.writeIn = missesOnStroke_ >= missesBeforeWriteIn;
    outcome.message = message(outcome.verdict.fault, outcome.verdict.looksLike);
    return outcome;
}

Exercise::Outcome Exercise::writeIn()
{
    Outcome outcome;
    if (finished() || model_.isEmpty())
        return outcome;
    outcome.verdict.modelStroke = accepted_.size();
    accepted_.append(model_[accepted_.size()]);
    missesOnStroke_ = 0;
    outcome.finished = finished();
    if (outcome.finished)
        outcome.stars = starsFor(misses_);
    return outcome;
}

void Exercise::takeBack()
{
    if (!accepted_.isEmpty())
        accepted_.removeLast();
    missesOnStroke_ = 0;
}

void Exercise::restart()
{
    accepted_.clear();
    misses_ = 0;
    missesOnStroke_ = 0;
}
