// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/exercise.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

class CopybookWindow;
class Progress;
class QComboBox;
class QLabel;
class QWidget;

// Checks each stroke as the learner lifts the pen and answers on the page: a
// stroke that matches turns green and, at the first try, is praised; one that
// does not turns red, fades away and is named; a click is nothing. The
// model's stroke again as a hint after two misses, written for the learner
// after three; a learner who stops with strokes still to write is told so
// and shown where the next one starts. At the end a flash, the letter's name
// and the stars, kept in the learner's progress with what the copybook was
// left on. Its effects run on its own frame timer; tick() is one frame, so
// tests can step it without waiting; stillness is read on the clock
// (core/clock.h), at each frame too.
class CopybookCoach : public QObject
{
    Q_OBJECT

public:
    static constexpr int frameMs = 16;
    static constexpr int fadeFrames = 60;  // a red stroke fades for about a second
    static constexpr int pulseFrames = 60; // the start dot pulses as long
    static constexpr int flashFrames = 36;
    // How long a learner stays still, a stroke written and more to write,
    // before being told what is left.
    static constexpr int stillMs = 3000;

    explicit CopybookCoach(CopybookWindow &window);

    // The bar under the page: the stars won, the leniency and Recommencer.
    QWidget *bar() const { return bar_; }

    // Where stars are kept; none keeps nothing. A notice of the progress
    // file is shown once.
    void setProgress(Progress *progress);
    // Puts the copybook back on the letter or word, level, speed and leniency
    // it was left on, as far as the progress kept them.
    void restoreSettings();
    // Keeps them in the progress, and writes it if they changed.
    void keepSettings();
    // Asked before Recommencer forgets the stars; a question box by default.
    void setConfirm(std::function<bool()> confirm) { confirm_ = std::move(confirm); }

    const Exercise &exercise() const { return exercise_; }
    strokecheck::Leniency leniency() const;
    void setLeniency(strokecheck::Leniency leniency);
    int starsShown() const { return stars_; }
    bool isBusy() const { return timer_.isActive(); }

    void tick();

    // The small stars a letter's button shows at the current level.
    int stripStars(quint8 letter) const;

private:
    enum class Kind
    {
        Plain,
        Accepted,
        Fading
    };
    struct Fade
    {
        qsizetype stroke;
        int left;
    };

    void restart();
    void strokeStarted(int index);
    void strokeFinished(int index);
    void strokeTakenBack(int index);
    void finished(int stars);
    void forget();
    void showStripStars();
    void writeIn();
    void waitForNext();
    void checkStill();
    void run();
    void save();

    CopybookWindow &window_;
    Exercise exercise_;
    QString judgedModel_; // the letter or word judged_ is for
    strokecheck::Options judged_;
    Progress *progress_ = nullptr;
    std::function<bool()> confirm_;
    QWidget *bar_ = nullptr;
    QLabel *starsLabel_ = nullptr;
    QComboBox *leniencyBox_ = nullptr;
    QList<Kind> kinds_; // one for each stroke on the page
    QList<Fade> fades_;
    int pulseLeft_ = 0;
    int flashLeft_ = 0;
    int stars_ = 0;
    // The letter's first miss, kept with the attempt: its stroke and fault.
    int firstMiss_ = -1;
    QString firstFault_;
    bool saveFailed_ = false;
    QTimer timer_;
    QTimer stillTimer_;
    QDateTime lifted_; // when the pen last lifted with strokes still to write; null: told
};
