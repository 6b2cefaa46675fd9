// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/coursepanel.h"

#include "controls/errorguard.h"
#include "copybook/coach.h"
#include "copybook/copybookwindow.h"
#include "copybook/dictation.h"
#include "copybook/tracelines.h"
#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/lettermodel.h"
#include "core/progress.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScopeGuard>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// VELISK_PRINT_STROKES=1: what the strip asks, for the tests of the real
// program to wait on.
void printStrip(CoursePanel::Mode mode, const QLabel *step, const QToolButton *next)
{
    if (printsTraceLines())
        printTraceLine("course", QStringLiteral("%1 %2 %3 | %4")
                                     .arg(int(mode))
                                     .arg(QLatin1String(next->isEnabled() ? "on" : "off"),
                                          next->text(), step->text()));
}

// The letter models' names of the elements, as a French classroom says them.
QString elementName(const QString &name)
{
    static const QHash<QString, const char *> names = {
        {QStringLiteral("stem"), QT_TRANSLATE_NOOP("CoursePanel", "le trait droit")},
        {QStringLiteral("stem with hook"),
         QT_TRANSLATE_NOOP("CoursePanel", "le trait droit à crochet")},
        {QStringLiteral("oval"), QT_TRANSLATE_NOOP("CoursePanel", "l'ovale")},
        {QStringLiteral("loop"), QT_TRANSLATE_NOOP("CoursePanel", "la boucle")},
        {QStringLiteral("arch"), QT_TRANSLATE_NOOP("CoursePanel", "l'arceau")},
        {QStringLiteral("upstroke"), QT_TRANSLATE_NOOP("CoursePanel", "le trait montant")},
        {QStringLiteral("hook"), QT_TRANSLATE_NOOP("CoursePanel", "le crochet")},
        {QStringLiteral("connecting stroke"),
         QT_TRANSLATE_NOOP("CoursePanel", "le trait de liaison")},
        {QStringLiteral("tail"), QT_TRANSLATE_NOOP("CoursePanel", "la queue")},
        {QStringLiteral("dot"), QT_TRANSLATE_NOOP("CoursePanel", "le point")},
    };
    const auto found = names.find(QString(name).replace(QLatin1Char('-'), QLatin1Char(' ')));
    return found == names.end() ? name : CoursePanel::tr(*found);
}

// A key of the panel works while it is shown only.
QToolButton *panelButton(QWidget *parent, const char *name, const QString &text, const QString &tip,
                         const QKeySequence &key)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setAccessibleName(tip);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(tip, CopybookWindow::keyName(key)));
    button->setFocusPolicy(Qt::StrongFocus);
    auto *shortcut = new QShortcut(key, parent);
    shortcut->setObjectName(QStringLiteral("Touche_%1").arg(QLatin1String(name)));
    QObject::connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    return button;
}

// The first element of that name in the letter's model, where it draws it:
// a later one may share the name and not the shape (р's bowl is a stem too).
StrokeList elementStrokes(const StrokeFont &font, quint8 code, const QString &name)
{
    const ModelLetter *letter = modelOf(font, code);
    if (!letter)
        return {};
    const QString wanted = QString(name).replace(QLatin1Char('-'), QLatin1Char(' '));
    for (const ModelStroke &stroke : letter->strokes)
        for (const ModelElement &element : stroke)
            if (element.name == wanted && !element.segments.isEmpty())
                return {sampledStroke(ModelStroke{element})};
    return {};
}

} // namespace

CoursePanel::CoursePanel(CopybookWindow &window, SoundPlayer *player, QWidget *parent)
    : QFrame(parent), window_(window), voice_(player), course_(&Course::shipped())
{
    setObjectName(QStringLiteral("Cours"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("TitreCours"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title_->setFont(bold);
    title_->setWordWrap(true);
    step_ = new QLabel(this);
    step_->setObjectName(QStringLiteral("EtapeCours"));
    step_->setWordWrap(true);
    QFont larger = step_->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    step_->setFont(larger);
    again_ = panelButton(this, "Reecouter", tr("Réécouter"), tr("Réécouter le mot"),
                         QKeySequence(Qt::Key_F4));
    next_ = panelButton(this, "Continuer", tr("Continuer"), tr("Continuer"),
                        QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Entrée is also the keypad's.
    auto *keypadNext = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    keypadNext->setObjectName(QStringLiteral("Touche_ContinuerPave"));
    connect(keypadNext, &QShortcut::activated, next_, &QToolButton::click);
    quit_ = panelButton(this, "QuitterCours", tr("Quitter"),
                        tr("Quitter et revenir à l'entraînement libre"),
                        QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The lesson over its step: a long title leaves the step its width.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch(1);
    texts->addWidget(title_);
    texts->addWidget(step_);
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    for (QToolButton *button : {again_, next_, quit_})
        layout->addWidget(button);
    // As wide as its widest text: the strip's texts keep their width, and
    // so their lines, whatever it says.
    int widest = 0;
    for (const QString &text : {tr("J'ai regardé"), tr("Continuer"), tr("Réessayer"),
                                tr("Leçon suivante"), tr("Mot suivant")}) {
        next_->setText(text);
        widest = std::max(widest, next_->sizeHint().width());
    }
    next_->setMinimumWidth(widest);
    next_->setText(tr("Continuer"));
    hide();

    connect(again_, &QToolButton::clicked, this,
            [this] { guarded([this] { dictation_->sayAgain(); }); });
    connect(next_, &QToolButton::clicked, this, [this] { guarded([this] { carryOn(); }); });
    connect(quit_, &QToolButton::clicked, this, [this] { guarded([this] { quit(); }); });

    // Made before the panel's own handlers: a word is judged and marked
    // before the panel hears it is written.
    dictation_ = new Dictation(window_, [this](const QString &word) { voice_.sayWord(word); });

    CopybookPage &page = window_.page();
    connect(&page, &CopybookPage::strokeFinished, this, [this](int) {
        guarded([this] {
            if (!done_ && window_.coach().exercise().finished()) {
                done_ = true;
                written();
            }
        });
    });
    connect(&page, &CopybookPage::strokesCleared, this, [this] { done_ = false; });
    connect(&window_, &CopybookWindow::exerciseChanged, this, [this] {
        guarded([this] {
            done_ = false;
            if (!choosing_ && mode_ != Mode::Free)
                leave();
        });
    });
    connect(&window_, &CopybookWindow::letterChosen, this, [this](quint8 code) {
        guarded([&] {
            // From memory the letter's name is said already. A letter the
            // panel chooses is said once it has set the level too.
            if (!choosing_ && window_.isVisible() && window_.level() != Level::Memory)
                voice_.sayLetter(code);
        });
    });
}

CoursePanel::~CoursePanel() = default;

void CoursePanel::setProgress(Progress *progress)
{
    progress_ = progress;
    if (mode_ != Mode::Free)
        leave();
}

void CoursePanel::setCourse(const Course &course)
{
    course_ = &course;
    heldForWidth_ = -1; // another course, other texts
    holdHeight();
    if (mode_ != Mode::Free)
        leave();
}

void CoursePanel::enter(Mode mode)
{
    counted_ = false;
    if (mode_ == Mode::Free && mode != Mode::Free)
        before_ = Chosen{window_.letter(), window_.word(), window_.level()};
    else if (mode == Mode::Free)
        before_.reset();
    // What the mode left told goes with it: each mode tells its own after.
    window_.showMessage(QString());
    if (dictation_->isRunning() && mode != Mode::Dictation)
        dictation_->stop();
    mode_ = mode;
    again_->setVisible(mode == Mode::Dictation);
    setVisible(mode != Mode::Free);
    emit modeChanged(mode);
}

void CoursePanel::leave()
{
    const auto printed = qScopeGuard([this] { printStrip(mode_, step_, next_); });
    if (dictation_->isRunning())
        dictation_->stop();
    runner_.reset();
    reviewed_ = 0;
    if (mode_ == Mode::Free)
        return;
    enter(Mode::Free);
    window_.showMessage(QString());
}

void CoursePanel::quit()
{
    const std::optional<Chosen> before = before_;
    leave();
    if (!before)
        return;
    choosing_ = true;
    const auto chosen = qScopeGuard([this] { choosing_ = false; });
    // The level first: a letter shown from memory is said once.
    window_.chooseLevel(before->level);
    if (before->letter)
        window_.chooseLetter(before->letter);
    else if (!before->word.isEmpty())
        window_.chooseWord(before->word);
    else // an element the course had left: the letter the copybook opens at
        window_.chooseLetter(CopybookWindow::stripLetters().first());
}

void CoursePanel::setNext(const QString &text, const QString &accessible)
{
    next_->setText(text);
    next_->setAccessibleName(accessible);
    next_->setToolTip(QStringLiteral("%1 (%2)").arg(
        accessible, CopybookWindow::keyName(QKeySequence(Qt::CTRL | Qt::Key_Return))));
}

void CoursePanel::setTexts(const QString &title, const QString &step)
{
    title_->setText(title);
    step_->setText(step);
    window_.announce(QStringLiteral("%1. %2").arg(title, step));
}

void CoursePanel::startLessons()
{
    if (progress_)
        review_ = progress_->review();
    runner_ = std::make_unique<CourseRunner>(
        *course_, progress_ ? progress_->coursePlace() : CoursePlace(), &review_);
    enter(Mode::Lessons);
    showStep();
    if (const qsizetype due = review_.today().size(); due > 0)
        window_.showMessage(
            due == 1 ? tr("Une lettre est à revoir aujourd'hui : Révision (Ctrl+R).")
                     : tr("%1 lettres sont à revoir aujourd'hui : Révision (Ctrl+R).").arg(due));
}

void CoursePanel::showStep()
{
    const auto printed = qScopeGuard([this] { printStrip(mode_, step_, next_); });
    counted_ = false;
    if (!runner_ || course_->lessons().isEmpty()) {
        setTexts(tr("Leçons"), tr("Le cours n'a aucune leçon."));
        next_->setEnabled(false);
        return;
    }
    const QString title = lessonTitle(runner_->lessonIndex());
    if (runner_->isFinished()) {
        setTexts(title, finishedText());
        next_->setEnabled(false);
        return;
    }
    const CourseStep &step = runner_->step();
    const quint8 code =
        step.letter.size() == 1 ? cp1251::fromUnicode(step.letter.front()).value_or(0) : 0;
    const QString task = taskOf(step);
    choosing_ = true;
    const auto chosen = qScopeGuard([this] { choosing_ = false; });
    switch (step.kind) {
    case CourseStep::Kind::Element: {
        // Watched in its letter, where it stands; traced and copied alone.
        const StrokeList element =
            code ? elementStrokes(window_.fonts().sans, code, step.model) : StrokeList();
        if (step.level != Level::Watch && !element.isEmpty())
            window_.chooseElement(elementName(step.model), element);
        else if (code)
            window_.chooseLetter(code);
        break;
    }
    case CourseStep::Kind::Letter:
        if (code)
            window_.chooseLetter(code);
        break;
    case CourseStep::Kind::Join:
    case CourseStep::Kind::Word:
        window_.chooseWord(step.model);
        break;
    }
    window_.chooseLevel(step.level);
    if (window_.letter() && window_.isVisible() && step.level != Level::Memory)
        voice_.sayLetter(window_.letter());
    const bool watching = step.level == Level::Watch;
    setTexts(title, stepText(runner_->stepIndex(), int(runner_->steps().size()), task));
    setNext(watching ? tr("J'ai regardé") : tr("Continuer"),
            watching ? tr("J'ai regardé : étape suivante") : tr("Continuer"));
    next_->setEnabled(watching);
}

QString CoursePanel::lessonTitle(int lesson) const
{
    return tr("Leçon %1 sur %2 : %3")
        .arg(lesson + 1)
        .arg(course_->lessons().size())
        .arg(course_->lessons().at(lesson).title);
}

QString CoursePanel::stepText(int step, int steps, const QString &task)
{
    return tr("Étape %1 sur %2 : %3").arg(step + 1).arg(steps).arg(task);
}

QString CoursePanel::finishedText()
{
    return tr("Bravo, tu as fini toutes les leçons ! Continue avec la révision et la dictée.");
}

QString CoursePanel::reviewText(const QString &letter, int left)
{
    return left == 1
               ? tr("Écris de mémoire la lettre %1 : la dernière du jour.").arg(letter)
               : tr("Écris de mémoire la lettre %1 : encore %2 à revoir.").arg(letter).arg(left);
}

QString CoursePanel::dictatedText()
{
    // No break inside the quotes.
    return tr("Écoute le mot, puis écris-le de mémoire dans la case encadrée. "
              "«\u00a0Réécouter\u00a0» pour l'entendre encore.");
}

QString CoursePanel::answeredText()
{
    return tr("Compare avec le modèle, puis «\u00a0Mot\u00a0suivant\u00a0» (%1).")
        .arg(CopybookWindow::keyName(QKeySequence(Qt::CTRL | Qt::Key_Return)));
}

QString CoursePanel::taskOf(const CourseStep &step) const
{
    switch (step.kind) {
    case CourseStep::Kind::Element:
        return step.level == Level::Watch
                   ? tr("Regarde %1, dans la lettre %2").arg(elementName(step.model), step.letter)
                   : tr("%1 %2, de la lettre %3")
                         .arg(levels::name(step.level), elementName(step.model), step.letter);
    case CourseStep::Kind::Letter:
        return tr("%1 la lettre %2").arg(levels::name(step.level), step.model);
    case CourseStep::Kind::Join:
        return tr("%1 la liaison « %2 »").arg(levels::name(step.level), step.model);
    case CourseStep::Kind::Word:
        return tr("%1 le mot « %2 »").arg(levels::name(step.level), step.model);
    }
    return {};
}

void CoursePanel::startReview()
{
    if (progress_)
        review_ = progress_->review();
    enter(Mode::Review);
    showReviewLetter();
}

void CoursePanel::showReviewLetter()
{
    const auto printed = qScopeGuard([this] { printStrip(mode_, step_, next_); });
    counted_ = false;
    const QList<quint8> due = review_.today();
    reviewed_ = due.value(0);
    if (!reviewed_) {
        setTexts(tr("Révision"), review_.countedToday() > 0
                                     ? tr("Révision finie pour aujourd'hui. Continue avec la "
                                          "leçon suivante.")
                                     : tr("Aucune lettre à revoir aujourd'hui. Continue avec "
                                          "la leçon suivante."));
        setNext(tr("Leçon suivante"), tr("Leçon suivante"));
        next_->setEnabled(true);
        return;
    }
    choosing_ = true;
    const auto chosen = qScopeGuard([this] { choosing_ = false; });
    window_.chooseLetter(reviewed_);
    window_.chooseLevel(Level::Memory);
    const int left = int(due.size());
    setTexts(tr("Révision"), reviewText(CopybookWindow::letterName(reviewed_), left));
    setNext(tr("Continuer"), tr("Continuer"));
    next_->setEnabled(false);
}

QList<quint8> CoursePanel::learntLetters() const
{
    QList<quint8> letters;
    for (auto it = review_.cards().cbegin(); it != review_.cards().cend(); ++it) {
        const quint8 small = alphabet::isSmall(it.key()) ? it.key() : alphabet::smallOf(it.key());
        if (!letters.contains(small))
            letters << small;
    }
    return letters;
}

void CoursePanel::startDictation()
{
    if (progress_)
        review_ = progress_->review();
    enter(Mode::Dictation);
    nextWord();
}

void CoursePanel::dictate(const QString &word)
{
    if (progress_)
        review_ = progress_->review();
    enter(Mode::Dictation);
    wordIndex_ = int(dictation::words().indexOf(word)) - 1;
    choosing_ = true;
    const auto chosen = qScopeGuard([this] { choosing_ = false; });
    dictation_->start(word);
    dictated();
    printStrip(mode_, step_, next_);
}

void CoursePanel::nextWord()
{
    const auto printed = qScopeGuard([this] { printStrip(mode_, step_, next_); });
    // The words made of the letters learnt from memory; all of them while
    // too few are learnt to make one.
    QStringList words = dictation::words(learntLetters());
    if (words.isEmpty())
        words = dictation::words();
    if (words.isEmpty()) {
        setTexts(tr("Dictée"), tr("Il n'y a aucun mot à dicter."));
        next_->setEnabled(false);
        return;
    }
    wordIndex_ = (wordIndex_ + 1) % int(words.size());
    choosing_ = true;
    const auto chosen = qScopeGuard([this] { choosing_ = false; });
    dictation_->start(words[wordIndex_]);
    dictated();
}

void CoursePanel::dictated()
{
    counted_ = false;
    setTexts(tr("Dictée"), dictatedText());
    setNext(tr("Mot suivant"), tr("Mot suivant"));
    next_->setEnabled(false);
}

void CoursePanel::carryOn()
{
    switch (mode_) {
    case Mode::Free:
        return;
    case Mode::Lessons:
        if (!runner_)
            return;
        // Watching wins no stars: the step is passed once watched.
        if (!done_ && !runner_->isFinished() && runner_->step().level == Level::Watch) {
            runner_->record(0);
            keep();
        }
        showStep();
        return;
    case Mode::Review:
        if (!reviewed_) {
            startLessons();
            return;
        }
        showReviewLetter();
        return;
    case Mode::Dictation:
        nextWord();
        return;
    }
}

// The exercise on the page is written: its stars go where the mode keeps
// them, and the learner is told what comes next.
void CoursePanel::written()
{
    const auto printed = qScopeGuard([this] { printStrip(mode_, step_, next_); });
    if (window_.letter() == 0 && !window_.word().isEmpty())
        voice_.sayWord(window_.word());
    // Written again after clearing the cell: a step passed or a letter
    // reviewed counts once, until the next one is shown.
    if (counted_)
        return;
    const int stars = window_.coach().starsShown();
    switch (mode_) {
    case Mode::Free:
        return;
    case Mode::Lessons: {
        if (!runner_ || runner_->isFinished())
            return;
        const CourseRunner::Outcome outcome = runner_->record(stars);
        counted_ = outcome != CourseRunner::Outcome::Stayed;
        keep();
        switch (outcome) {
        case CourseRunner::Outcome::Stayed:
            window_.showMessage(
                tr("Il faut au moins %1 étoiles : essaie encore.").arg(Course::passingStars));
            setNext(tr("Réessayer"), tr("Réessayer cette étape"));
            break;
        case CourseRunner::Outcome::NextStep:
            window_.showMessage(tr("Étape réussie !"));
            setNext(tr("Continuer"), tr("Continuer : étape suivante"));
            break;
        case CourseRunner::Outcome::NextLesson:
            window_.showMessage(tr("Leçon réussie ! La leçon suivante est ouverte."));
            setNext(tr("Leçon suivante"), tr("Leçon suivante"));
            break;
        case CourseRunner::Outcome::Finished:
            window_.showMessage(tr("Bravo, tu as fini toutes les leçons !"));
            setNext(tr("Continuer"), tr("Continuer"));
            break;
        }
        break;
    }
    case Mode::Review:
        if (!reviewed_)
            return;
        review_.record(reviewed_, stars);
        counted_ = true;
        keep();
        window_.showMessage(stars >= Course::passingStars
                                ? tr("Bien retenu : cette lettre reviendra plus tard.")
                                : tr("À revoir : cette lettre reviendra demain."));
        setNext(tr("Continuer"), tr("Continuer : lettre suivante"));
        break;
    case Mode::Dictation:
        // Answered: the strip no longer asks for the word; said aloud is
        // the answer, told under the page.
        step_->setText(answeredText());
        break;
    }
    next_->setEnabled(true);
    next_->setFocus();
}

QList<std::pair<QString, QString>> CoursePanel::stripTexts() const
{
    QList<std::pair<QString, QString>> texts{
        {tr("Leçons"), tr("Le cours n'a aucune leçon.")},
        {tr("Dictée"), dictatedText()},
        {tr("Dictée"), answeredText()},
        {tr("Dictée"), tr("Il n'y a aucun mot à dicter.")},
        {tr("Révision"), tr("Révision finie pour aujourd'hui. Continue avec la leçon suivante.")},
        {tr("Révision"),
         tr("Aucune lettre à revoir aujourd'hui. Continue avec la leçon suivante.")},
    };
    // The widest letter's name, and as many left as the strip has letters.
    const QString letter = CopybookWindow::letterName(*cp1251::fromUnicode(QChar(u'Щ')));
    texts << std::pair{tr("Révision"), reviewText(letter, 1)}
          << std::pair{tr("Révision"),
                       reviewText(letter, int(CopybookWindow::stripLetters().size()))};
    const QList<Lesson> &lessons = course_->lessons();
    for (int l = 0; l < lessons.size(); ++l) {
        const QString title = lessonTitle(l);
        const QList<CourseStep> steps = Course::steps(lessons[l]);
        for (int s = 0; s < steps.size(); ++s)
            texts << std::pair{title, stepText(s, int(steps.size()), taskOf(steps[s]))};
        texts << std::pair{title, finishedText()};
    }
    return texts;
}

void CoursePanel::holdHeight()
{
    // The texts' width with every button shown, the widest next_ included.
    const auto *row = static_cast<QHBoxLayout *>(layout());
    const QMargins margins = row->contentsMargins();
    int width = contentsRect().width() - margins.left() - margins.right();
    for (const QToolButton *button : {again_, next_, quit_})
        width -= std::max(button->sizeHint().width(), button->minimumWidth()) + row->spacing();
    if (width <= 0 || width == heldForWidth_)
        return;
    heldForWidth_ = width;
    const auto tall = [width](const QLabel *label, const QString &text) {
        return label->fontMetrics()
            .boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap, text)
            .height();
    };
    int texts = 0;
    for (const auto &[title, step] : stripTexts())
        texts = std::max(texts, tall(title_, title) + tall(step_, step));
    int buttons = 0;
    for (const QToolButton *button : {again_, next_, quit_})
        buttons = std::max(buttons, button->sizeHint().height());
    setFixedHeight(std::max(texts, buttons) + margins.top() + margins.bottom() + 2 * frameWidth());
}

void CoursePanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    guarded([this] { holdHeight(); });
}

void CoursePanel::keep()
{
    if (!progress_)
        return;
    if (runner_)
        progress_->setCoursePlace(runner_->place());
    progress_->setReview(review_);
    // The coach tells of a disk that refuses the progress, once, and writes
    // all of it, the course's place and boxes included, at its next save.
    try {
        progress_->save();
    } catch (const ProgressWriteError &) {
    }
}
