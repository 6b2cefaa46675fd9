// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "copybook/coursevoice.h"
#include "core/course.h"
#include "core/review.h"

#include <QFrame>

#include <memory>
#include <optional>

class CopybookWindow;
class Dictation;
class Progress;
class QLabel;
class QToolButton;

// The strip over the page that leads the learner: the lessons in their
// order, a step at a time; the day's review of the letters due, from
// memory; a dictation of words. Hidden while the learner practises freely;
// choosing another letter, word or level leaves it. Where each learner
// stands is kept in the progress file. It also says the letters and the
// words: a letter's sound when it is chosen, a word once it is written.
class CoursePanel : public QFrame
{
    Q_OBJECT

public:
    enum class Mode
    {
        Free,
        Lessons,
        Review,
        Dictation
    };

    CoursePanel(CopybookWindow &window, SoundPlayer *player, QWidget *parent);
    ~CoursePanel() override;

    // Where the course place and the review boxes are read and kept; none
    // keeps nothing, each mode starting afresh.
    void setProgress(Progress *progress);
    // The course led through; the shipped one by default.
    void setCourse(const Course &course);
    CourseVoice &voice() { return voice_; }

    void startLessons();
    void startReview();
    void startDictation();
    // A dictation of that word, then of the list's words after it.
    void dictate(const QString &word);
    // Back to free practice, the page left as it is.
    void leave();
    // Quitter: back to free practice and to the letter or word, and its
    // level, chosen before the course led the learner.
    void quit();
    // The step, the letter or the word after the one just done, or the same
    // again when it was not passed.
    void carryOn();

    Mode mode() const { return mode_; }
    const CourseRunner *runner() const { return runner_.get(); }
    const Review &review() const { return review_; }
    Dictation &dictation() { return *dictation_; }
    // The letter under review, or 0.
    quint8 reviewed() const { return reviewed_; }

signals:
    void modeChanged(Mode mode);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the learner had chosen in free practice.
    struct Chosen
    {
        quint8 letter = 0;
        QString word;
        Level level = Level::Watch;
    };

    void enter(Mode mode);
    void showStep();
    void showReviewLetter();
    void nextWord();
    void dictated();
    void written();
    void keep();
    void setTexts(const QString &title, const QString &step);
    void setNext(const QString &text, const QString &accessible);
    QList<quint8> learntLetters() const;
    QString lessonTitle(int lesson) const;
    QString taskOf(const CourseStep &step) const;
    static QString stepText(int step, int steps, const QString &task);
    static QString finishedText();
    static QString reviewText(const QString &letter, int left);
    static QString dictatedText();
    static QString answeredText();
    // Every title and step the strip may show, for its height.
    QList<std::pair<QString, QString>> stripTexts() const;
    // As tall as the tallest of them at the strip's width, so that the page
    // under it keeps its place whatever the strip says.
    void holdHeight();

    CopybookWindow &window_;
    CourseVoice voice_;
    Progress *progress_ = nullptr;
    const Course *course_ = nullptr;
    Review review_;
    std::unique_ptr<CourseRunner> runner_;
    Dictation *dictation_ = nullptr;
    Mode mode_ = Mode::Free;
    bool choosing_ = false; // the panel is setting the copybook
    bool done_ = false;     // the exercise on the page is written
    bool counted_ = false;  // its stars are given to the course
    quint8 reviewed_ = 0;
    int wordIndex_ = -1;
    quint8 lastLetter_ = 0;
    std::optional<Chosen> before_;
    int heldForWidth_ = -1;
    QLabel *title_ = nullptr;
    QLabel *step_ = nullptr;
    QToolButton *again_ = nullptr;
    QToolButton *next_ = nullptr;
    QToolButton *quit_ = nullptr;
};
