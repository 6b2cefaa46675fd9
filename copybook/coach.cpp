// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/coach.h"

#include "controls/errorguard.h"
#include "copybook/copybookwindow.h"
#include "core/clock.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/history.h"
#include "core/judging.h"
#include "core/progress.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QToolButton>

#include <cmath>

using strokecheck::Fault;
using strokecheck::Leniency;
using strokecheck::Placement;

namespace {

const QColor gold{0xF9, 0xA8, 0x25};

QString starsText(int stars)
{
    return QString(stars, QChar(0x2605)) + QString(3 - stars, QChar(0x2606));
}

} // namespace

CopybookCoach::CopybookCoach(CopybookWindow &window) : QObject(&window), window_(window)
{
    setObjectName(QStringLiteral("Coach"));
    confirm_ = [this] {
        return QMessageBox::question(&window_, tr("Cahier - Velisk"),
                                     tr("Effacer toutes les étoiles gagnées ?")) ==
               QMessageBox::Yes;
    };

    bar_ = new QWidget(&window);
    auto *layout = new QHBoxLayout(bar_);
    layout->setContentsMargins(0, 0, 0, 0);
    starsLabel_ = new QLabel(bar_);
    starsLabel_->setObjectName(QStringLiteral("Etoiles"));
    QFont bold = starsLabel_->font();
    bold.setBold(true);
    starsLabel_->setFont(bold);
    QPalette palette = starsLabel_->palette();
    palette.setColor(QPalette::WindowText, gold);
    starsLabel_->setPalette(palette);
    layout->addWidget(starsLabel_);
    layout->addSpacing(12);

    auto *leniencyLabel = new QLabel(tr("Co&rrection :"), bar_);
    leniencyBox_ = new QComboBox(bar_);
    leniencyBox_->setObjectName(QStringLiteral("Exigence"));
    leniencyBox_->setAccessibleName(tr("Correction des traits"));
    leniencyBox_->setToolTip(tr("Douce pour commencer, stricte pour écrire tout près du modèle"));
    leniencyBox_->addItems({tr("Douce"), tr("Normale"), tr("Stricte")});
    leniencyBox_->setCurrentIndex(int(Leniency::Normal));
    leniencyBox_->setFocusPolicy(Qt::NoFocus);
    leniencyLabel->setBuddy(leniencyBox_);
    connect(leniencyBox_, &QComboBox::currentIndexChanged, this, [this] {
        guarded([this] {
            window_.page().clearStrokes();
            restart();
        });
    });
    layout->addWidget(leniencyLabel);
    layout->addWidget(leniencyBox_);

    auto *again = new QToolButton(bar_);
    again->setObjectName(QStringLiteral("Recommencer"));
    again->setText(tr("Recommencer"));
    again->setAccessibleName(tr("Recommencer : effacer toutes les étoiles"));
    again->setToolTip(again->accessibleName());
    again->setFocusPolicy(Qt::NoFocus);
    connect(again, &QToolButton::clicked, this, [this] { guarded([this] { forget(); }); });
    auto *againKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), &window);
    againKey->setObjectName(QStringLiteral("Touche_Recommencer"));
    connect(againKey, &QShortcut::activated, again, &QToolButton::click);
    again->setToolTip(QStringLiteral("%1 (%2)").arg(
        again->accessibleName(), againKey->key().toString(QKeySequence::NativeText)));
    layout->addWidget(again);
    layout->addSpacing(12);

    timer_.setInterval(frameMs);
    connect(&timer_, &QTimer::timeout, this, [this] { guarded([this] { tick(); }); });
    stillTimer_.setSingleShot(true);
    connect(&stillTimer_, &QTimer::timeout, this, [this] { guarded([this] { checkStill(); }); });
    connect(&window_, &QDialog::finished, this, [this] { guarded([this] { keepSettings(); }); });

    CopybookPage &page = window_.page();
    connect(&page, &CopybookPage::strokeStarted, this,
            [this](int i) { guarded([&] { strokeStarted(i); }); });
    connect(&page, &CopybookPage::strokeFinished, this,
            [this](int i) { guarded([&] { strokeFinished(i); }); });
    connect(&page, &CopybookPage::strokeTakenBack, this,
            [this](int i) { guarded([&] { strokeTakenBack(i); }); });
    connect(&page, &CopybookPage::strokesCleared, this, [this] { guarded([&] { restart(); }); });
    connect(&window_, &CopybookWindow::exerciseChanged, this,
            [this] { guarded([&] { restart(); }); });
    restart();
}

void CopybookCoach::setProgress(Progress *progress)
{
    progress_ = progress;
    if (progress_) {
        const QString notice = progress_->takeNotice();
        if (!notice.isEmpty())
            window_.showMessage(notice);
    }
    showStripStars();
}

void CopybookCoach::restoreSettings()
{
    if (!progress_)
        return;
    const Progress::Copybook kept = progress_->copybook();
    if (kept.model.size() == 1) {
        const auto code = cp1251::fromUnicode(kept.model.at(0));
        if (code && CopybookWindow::stripLetters().contains(*code))
            window_.chooseLetter(*code);
    } else if (!kept.model.isEmpty()) {
        window_.chooseWord(kept.model);
    }
    if (kept.level)
        window_.chooseLevel(*kept.level);
    if (kept.speed)
        window_.chooseSpeed(ModelAnimation::Speed(*kept.speed));
    if (kept.leniency)
        setLeniency(Leniency(*kept.leniency));
    if (kept.size)
        window_.restoreSize(*kept.size);
}

void CopybookCoach::keepSettings()
{
    if (!progress_)
        return;
    const quint8 letter = window_.letter();
    const Progress::Copybook now{letter ? QString(cp1251::toUnicode(letter)) : window_.word(),
                                 window_.level(), int(window_.animation().speed()), int(leniency()),
                                 window_.size()};
    if (progress_->copybook() == now)
        return;
    progress_->setCopybook(now);
    save();
}

Leniency CopybookCoach::leniency() const
{
    return Leniency(leniencyBox_->currentIndex());
}

void CopybookCoach::setLeniency(Leniency leniency)
{
    leniencyBox_->setCurrentIndex(int(leniency));
}

// A new letter, word, level or leniency, or the cell cleared: the letter
// starts again from its first stroke.
void CopybookCoach::restart()
{
    CopybookPage &page = window_.page();
    const CopybookRuling &ruling = page.ruling();
    const Placement placement =
        levels::info(window_.level()).guideInCell ? Placement::InPlace : Placement::Fitted;
    // Judged in the letter's own height, and against the letters it is taken
    // for: worked out once a letter or word, for a long word's are many.
    const quint8 letter = window_.letter();
    const QString model = letter ? QString(cp1251::toUnicode(letter)) : window_.word();
    if (model != judgedModel_ || model.isEmpty()) {
        const auto word = cp1251::fromUnicode(window_.word());
        judged_ =
            letter ? judging::letterOptions(window_.fonts().sans, ruling, letter, placement,
                                            leniency())
            : word ? judging::wordOptions(window_.fonts(), ruling, *word, placement, leniency())
                   : strokecheck::Options(placement, leniency(), ruling.baseline - ruling.xHeight);
        judgedModel_ = model;
    }
    strokecheck::Options options = judged_;
    options.placement = placement;
    options.leniency = leniency();
    exercise_ = Exercise(window_.animation().strokes(), options);
    kinds_ = QList<Kind>(page.learnerStrokes().size(), Kind::Plain);
    fades_.clear();
    pulseLeft_ = 0;
    flashLeft_ = 0;
    stars_ = 0;
    firstMiss_ = -1;
    firstFault_.clear();
    starsLabel_->clear();
    starsLabel_->setAccessibleName(QString());
    page.setNextStroke(0);
    page.setMarkerGrowth(1);
    page.stopHint();
    page.setFlash(false);
    timer_.stop();
    stillTimer_.stop();
    lifted_ = QDateTime();
    showStripStars();
}

void CopybookCoach::strokeStarted(int index)
{
    if (index == kinds_.size())
        kinds_.append(Kind::Plain);
    stillTimer_.stop();
    lifted_ = QDateTime();
}

void CopybookCoach::strokeFinished(int index)
{
    if (index < 0 || index >= kinds_.size() || !levels::isWritten(window_.level()) ||
        exercise_.finished())
        return;
    CopybookPage &page = window_.page();
    const Exercise::Outcome outcome = exercise_.submit(page.learnerStrokes().at(index));
    // A click is no stroke: it goes, unsaid and uncounted.
    if (outcome.verdict.fault == Fault::Dot) {
        page.removeStroke(index);
        kinds_.removeAt(index);
        return;
    }
    if (outcome.verdict.passed()) {
        waitForNext();
        kinds_[index] = Kind::Accepted;
        page.setStrokeState(index, CopybookPage::StrokeState::Accepted);
        page.setNextStroke(exercise_.nextStroke());
        window_.showMessage(outcome.praise);
        pulseLeft_ = 0;
        page.setMarkerGrowth(1);
        if (outcome.finished)
            finished(outcome.stars);
        else if (outcome.praise.isEmpty())
            window_.announce(tr("Bon trait"));
        return;
    }
    if (firstFault_.isEmpty()) {
        firstFault_ = history::storedFault(outcome.verdict.fault);
        firstMiss_ = int(exercise_.nextStroke());
    }
    kinds_[index] = Kind::Fading;
    page.setStrokeState(index, CopybookPage::StrokeState::Rejected);
    fades_.append({index, fadeFrames});
    window_.showMessage(outcome.message);
    if (outcome.verdict.fault == Fault::Start)
        pulseLeft_ = pulseFrames;
    if (outcome.writeIn)
        writeIn();
    else if (outcome.hint)
        page.playHint(exercise_.nextStroke());
    run();
}

// The stroke missed once too often is written for the learner, as the model
// writes it, and the letter goes on; its misses are counted all the same.
void CopybookCoach::writeIn()
{
    CopybookPage &page = window_.page();
    const qsizetype stroke = exercise_.nextStroke();
    const Exercise::Outcome outcome = exercise_.writeIn();
    const qsizetype index = page.addStroke(exercise_.model()[stroke]);
    kinds_.insert(index, Kind::Accepted);
    page.setStrokeState(index, CopybookPage::StrokeState::Accepted);
    page.setNextStroke(exercise_.nextStroke());
    page.playHint(stroke);
    pulseLeft_ = 0;
    page.setMarkerGrowth(1);
    window_.showMessage(tr("Regarde : je l'écris pour toi"));
    waitForNext();
    if (outcome.finished)
        finished(outcome.stars);
}

void CopybookCoach::waitForNext()
{
    if (exercise_.finished())
        return;
    lifted_ = Clock::currentDateTime();
    stillTimer_.start(stillMs);
}

// Still long enough, a stroke written and more to write: the learner is told
// what is left, once, and the next stroke's start pulses.
void CopybookCoach::checkStill()
{
    if (lifted_.isNull() || exercise_.finished() || !levels::isWritten(window_.level()))
        return;
    const qint64 still = lifted_.msecsTo(Clock::currentDateTime());
    if (still < stillMs) {
        stillTimer_.start(int(stillMs - still));
        return;
    }
    lifted_ = QDateTime();
    const qsizetype left = exercise_.model().size() - exercise_.nextStroke();
    window_.showMessage(left == 1 ? tr("Il reste un trait à écrire")
                                  : tr("Il reste %1 traits à écrire").arg(left));
    pulseLeft_ = pulseFrames;
    run();
}

void CopybookCoach::strokeTakenBack(int index)
{
    if (index < 0 || index >= kinds_.size())
        return;
    if (kinds_[index] == Kind::Accepted) {
        exercise_.takeBack();
        window_.page().setNextStroke(exercise_.nextStroke());
    }
    kinds_.removeAt(index);
    for (qsizetype f = fades_.size() - 1; f >= 0; --f) {
        if (fades_[f].stroke == index)
            fades_.removeAt(f);
        else if (fades_[f].stroke > index)
            --fades_[f].stroke;
    }
}

void CopybookCoach::finished(int stars)
{
    stars_ = stars;
    starsLabel_->setText(starsText(stars));
    starsLabel_->setAccessibleName(stars > 1 ? tr("%1 étoiles sur 3").arg(stars)
                                             : tr("%1 étoile sur 3").arg(stars));
    window_.announce((window_.letter() ? tr("Lettre finie : %1") : tr("Mot fini : %1"))
                         .arg(starsLabel_->accessibleName()));
    flashLeft_ = flashFrames;
    run();
    // A word has no name to say and no place among the letters' stars.
    const quint8 letter = window_.letter();
    if (letter)
        window_.sayLetter();
    if (!progress_)
        return;
    // Written once a letter or word, its attempt kept whatever the stars.
    progress_->addAttempt({Clock::currentDateTime(),
                           letter ? QString(cp1251::toUnicode(letter)) : window_.word(),
                           window_.level(), int(leniency()), stars, firstMiss_, firstFault_});
    if (letter && progress_->record(letter, window_.level(), stars, Clock::today()))
        showStripStars();
    save();
}

void CopybookCoach::forget()
{
    if (!confirm_ || !confirm_())
        return;
    if (progress_) {
        progress_->clear();
        save();
    }
    showStripStars();
}

int CopybookCoach::stripStars(quint8 letter) const
{
    if (!progress_)
        return 0;
    const Level level = window_.level();
    if (levels::isWritten(level))
        return progress_->best(letter, level).stars;
    // Watching, a letter shows the best it has won at any level.
    int best = 0;
    for (const levels::Info &info : levels::all())
        best = std::max(best, progress_->best(letter, info.level).stars);
    return best;
}

// The learner is told when the stars could not be kept, once until a save
// succeeds again: each later save writes every star of the run, those that
// failed before included, so more boxes would tell nothing new.
void CopybookCoach::save()
{
    try {
        progress_->save();
        saveFailed_ = false;
    } catch (const ProgressWriteError &) {
        if (!std::exchange(saveFailed_, true))
            throw;
    }
}

void CopybookCoach::showStripStars()
{
    for (quint8 letter : CopybookWindow::stripLetters())
        window_.setStars(letter, stripStars(letter));
}

void CopybookCoach::run()
{
    if (!timer_.isActive())
        timer_.start();
}

void CopybookCoach::tick()
{
    checkStill();
    CopybookPage &page = window_.page();
    for (qsizetype f = fades_.size() - 1; f >= 0; --f) {
        Fade &fade = fades_[f];
        if (--fade.left > 0) {
            page.setStrokeOpacity(fade.stroke, double(fade.left) / fadeFrames);
            continue;
        }
        const qsizetype stroke = fade.stroke;
        fades_.removeAt(f);
        page.removeStroke(stroke);
        kinds_.removeAt(stroke);
        for (Fade &other : fades_)
            if (other.stroke > stroke)
                --other.stroke;
    }
    if (pulseLeft_ > 0) {
        --pulseLeft_;
        const double phase = double(pulseFrames - pulseLeft_) / pulseFrames;
        page.setMarkerGrowth(pulseLeft_ ? 1 + 0.5 * std::abs(std::sin(phase * 3 * M_PI)) : 1);
    }
    if (flashLeft_ > 0) {
        --flashLeft_;
        page.setFlash(flashLeft_ > 0 && (flashLeft_ / 6) % 2 == 0);
    }
    if (fades_.isEmpty() && pulseLeft_ == 0 && flashLeft_ == 0)
        timer_.stop();
}
