// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/dictation.h"

#include "controls/errorguard.h"
#include "copybook/coach.h"
#include "copybook/copybookpainter.h"
#include "copybook/copybookwindow.h"
#include "copybook/palette.h"
#include "copybook/tracelines.h"
#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/practicelist.h"

#include <QEvent>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dictation {

QStringList words(const QList<quint8> &letters)
{
    QStringList found;
    for (const QString &word : practice::words(practice::shipped())) {
        const auto bytes = cp1251::fromUnicode(word);
        if (!bytes)
            continue;
        bool known = true;
        for (char c : *bytes) {
            const auto code = quint8(c);
            const quint8 small = alphabet::isSmall(code) ? code : alphabet::smallOf(code);
            known = known && (letters.isEmpty() || letters.contains(small));
        }
        if (known)
            found << word;
    }
    return found;
}

QList<QList<qsizetype>> lettersOfPoints(const FontFiles &fonts, const QByteArray &word)
{
    return letteredWordStrokes(fonts, word).letters;
}

namespace {

QRectF extent(const Stroke &stroke)
{
    return boundsOf(StrokeList{stroke});
}

double nearest(QPointF p, const Stroke &stroke)
{
    double best = std::numeric_limits<double>::infinity();
    for (QPointF q : stroke)
        best = std::min(best, QLineF(p, q).length());
    return best;
}

} // namespace

qsizetype strayedLetter(const Stroke &model, const QList<qsizetype> &owners, const Stroke &written)
{
    if (model.isEmpty() || owners.size() != model.size())
        return -1;
    if (written.isEmpty())
        return owners.first();
    // Written anywhere in the cell at any size, as the checker allows at
    // this level: laid over the model's extent first, its proportions kept.
    const QRectF to = extent(model), from = extent(written);
    const double side = std::max(from.width(), from.height());
    const double scale = side > 0 ? std::max(to.width(), to.height()) / side : 1;
    Stroke laid;
    for (QPointF p : written)
        laid << to.center() + (p - from.center()) * scale;
    // The farthest either way: a part of the model left unwritten, or ink
    // where the model has none, nearest that letter's own points.
    QHash<qsizetype, double> stray;
    for (qsizetype i = 0; i < model.size(); ++i)
        stray[owners[i]] = std::max(stray.value(owners[i]), nearest(model[i], laid));
    for (QPointF p : laid) {
        qsizetype closest = 0;
        double best = std::numeric_limits<double>::infinity();
        for (qsizetype i = 0; i < model.size(); ++i)
            if (const double d = QLineF(p, model[i]).length(); d < best) {
                best = d;
                closest = i;
            }
        stray[owners[closest]] = std::max(stray.value(owners[closest]), best);
    }
    qsizetype worst = owners.first();
    for (auto it = stray.cbegin(); it != stray.cend(); ++it)
        if (it.value() > stray.value(worst) ||
            (it.value() == stray.value(worst) && it.key() < worst))
            worst = it.key();
    return worst;
}

} // namespace dictation

namespace {

// Laid over the whole page, its size as the page's, and letting the pointer
// through to it.
class PageOverlay : public QWidget
{
public:
    PageOverlay(CopybookPage &page, const QString &name) : QWidget(&page), page_(page)
    {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(page.rect());
        page.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &page_ && event->type() == QEvent::Resize)
            setGeometry(page_.rect());
        return false;
    }

    CopybookPage &page_;
};

// Over the page: the letters that went wrong, drawn again in the colour of a
// wrong stroke, bolder, and underlined, so that they stand out without colour too.
class Marks : public PageOverlay
{
public:
    Marks(CopybookPage &page, const StrokeList &model, const QList<QList<qsizetype>> &owners,
          const QList<qsizetype> &wrong)
        : PageOverlay(page, QStringLiteral("LettresFausses")), model_(model), owners_(owners),
          wrong_(wrong)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        guarded([this] {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const PageGeometry &g = page_.geometry();
            CopybookPainter pen(painter, page_.ruling(), g.scale, CopybookLook::screen());
            const double underline = g.yOf(page_.ruling().baseline) + 4 * g.scale;
            for (qsizetype letter : wrong_) {
                double left = std::numeric_limits<double>::infinity(), right = -left;
                for (qsizetype s = 0; s < model_.size() && s < owners_.size(); ++s) {
                    Stroke part;
                    for (qsizetype i = 0; i < model_[s].size(); ++i) {
                        const bool its = owners_[s].value(i) == letter;
                        if (its) {
                            part << model_[s][i];
                            left = std::min(left, model_[s][i].x());
                            right = std::max(right, model_[s][i].x());
                        }
                        if ((!its || i + 1 == model_[s].size()) && part.size() > 1) {
                            pen.paintInk(g.modelOrigin, part, palette::rejected,
                                         2.2 * CopybookPage::penWidth);
                            part.clear();
                        }
                    }
                }
                if (left > right)
                    continue;
                painter.setPen(QPen(palette::rejected, 1.5 * CopybookPage::penWidth, Qt::SolidLine,
                                    Qt::RoundCap));
                painter.drawLine(QPointF(g.inModel({left, 0}).x(), underline),
                                 QPointF(g.inModel({right, 0}).x(), underline));
            }
        });
    }

private:
    StrokeList model_;
    QList<QList<qsizetype>> owners_;
    QList<qsizetype> wrong_;
};

// Over the page while the word is asked: the learner's cell framed and
// captioned, for at « De mémoire » both cells are empty.
class WritingPlace : public PageOverlay
{
public:
    explicit WritingPlace(CopybookPage &page)
        : PageOverlay(page, QStringLiteral("CaseAEcrire")),
          message_(page.findChild<QWidget *>(QStringLiteral("LigneMessage")))
    {
        if (message_)
            message_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == message_ && (event->type() == QEvent::Show ||
                                    event->type() == QEvent::Hide || event->type() == QEvent::Move))
            update();
        return PageOverlay::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        guarded([this] {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const PageGeometry &g = page_.geometry();
            const double width = 3;
            QRectF frame = g.learnerCell.adjusted(width, width, -width, -width);
            // Above the message laid over the page's foot, rather than through its words.
            if (message_ && message_->isVisible())
                frame.setBottom(std::min(frame.bottom(), message_->geometry().top() - width));
            painter.setPen(
                QPen(palette::startMark, width, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
            painter.drawRect(frame);
            // Above the capital line, where only й's breve may reach.
            QFont font = painter.font();
            font.setBold(true);
            const double room = g.inLearner({0, page_.ruling().capital}).y() - frame.top();
            font.setPixelSize(std::clamp(int(room * 0.4), 10, 22));
            painter.setFont(font);
            painter.setPen(palette::ink);
            painter.drawText(frame.adjusted(3 * width, 2 * width, 0, 0),
                             Qt::AlignLeft | Qt::AlignTop, Dictation::tr("Écris le mot ici"));
        });
    }

private:
    QPointer<QWidget> message_;
};

} // namespace

Dictation::Dictation(CopybookWindow &window, std::function<void(const QString &)> say)
    : QObject(&window), window_(window), say_(std::move(say))
{
    setObjectName(QStringLiteral("Dictee"));
    CopybookPage &page = window_.page();
    connect(&page, &CopybookPage::strokeStarted, this, [this](int) {
        guarded([this] { expected_ = window_.coach().exercise().nextStroke(); });
    });
    connect(&page, &CopybookPage::strokeFinished, this,
            [this](int index) { guarded([&] { strokeFinished(index); }); });
    connect(&page, &CopybookPage::strokesCleared, this, [this] {
        guarded([this] {
            if (!isRunning() || choosing_)
                return;
            // The word again, from the start.
            wrong_.clear();
            answered_ = false;
            delete marks_;
            window_.page().setModelShown(CopybookPage::Model::Hidden);
            showPlace();
        });
    });
    // Another letter, word or level chosen by the learner ends the dictation.
    connect(&window_, &CopybookWindow::exerciseChanged, this, [this] {
        guarded([this] {
            if (isRunning() && !choosing_)
                stop();
        });
    });
}

Dictation::~Dictation() = default;

void Dictation::start(const QString &word)
{
    delete marks_;
    wrong_.clear();
    answered_ = false;
    window_.showWordInPrint(false);
    choosing_ = true;
    const bool chosen =
        window_.chooseWord(word) && (window_.chooseLevel(CopybookWindow::Level::Memory), true);
    choosing_ = false;
    if (!chosen) {
        stop();
        return;
    }
    word_ = word;
    owners_ = dictation::lettersOfPoints(window_.fonts(), *cp1251::fromUnicode(word));
    // Laid out apart from the model: should the two ever part, no miss is put
    // down to a letter rather than to the wrong one.
    const StrokeList &model = window_.animation().strokes();
    bool same = owners_.size() == model.size();
    for (qsizetype s = 0; same && s < model.size(); ++s)
        same = owners_[s].size() == model[s].size();
    if (!same)
        owners_.clear();
    showPlace();
    window_.showMessage(tr("Écoute bien, puis écris le mot de mémoire."));
    sayAgain();
}

void Dictation::stop()
{
    word_.clear();
    owners_.clear();
    wrong_.clear();
    answered_ = false;
    delete marks_;
    delete place_;
    window_.showWordInPrint(true);
}

void Dictation::showPlace()
{
    if (!place_)
        place_ = new WritingPlace(window_.page());
    place_->show();
    place_->raise();
}

void Dictation::sayAgain()
{
    if (isRunning() && say_)
        say_(word_);
}

QList<qsizetype> Dictation::wrongLetters() const
{
    QList<qsizetype> wrong(wrong_.begin(), wrong_.end());
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

void Dictation::strokeFinished(int index)
{
    if (!isRunning() || answered_)
        return;
    CopybookPage &page = window_.page();
    const StrokeList &model = window_.animation().strokes();
    if (page.strokeState(index) == CopybookPage::StrokeState::Rejected && expected_ >= 0 &&
        expected_ < model.size()) {
        const qsizetype letter =
            owners_.isEmpty() ? -1
                              : dictation::strayedLetter(model[expected_], owners_[expected_],
                                                         page.learnerStrokes().value(index));
        if (letter >= 0)
            wrong_.insert(letter);
    }
    if (window_.coach().exercise().finished())
        showAnswer();
}

void Dictation::showAnswer()
{
    answered_ = true;
    CopybookPage &page = window_.page();
    page.setModelShown(CopybookPage::Model::Whole);
    delete place_;
    const QList<qsizetype> wrong = wrongLetters();
    delete marks_;
    marks_ = new Marks(page, window_.animation().strokes(), owners_, wrong);
    marks_->show();
    if (wrong.isEmpty()) {
        window_.showMessage(tr("Juste ! Tu as écrit « %1 » sans faute.").arg(word_));
    } else {
        QStringList letters;
        for (qsizetype at : wrong)
            letters << word_.mid(at, 1);
        window_.showMessage(
            wrong.size() == 1
                ? tr("Le mot était « %1 » : revois la lettre %2.").arg(word_, letters.first())
                : tr("Le mot était « %1 » : revois les lettres %2.")
                      .arg(word_, letters.join(QStringLiteral(", "))));
    }
    if (printsTraceLines()) {
        QStringList at;
        for (qsizetype letter : wrong)
            at << QString::number(letter);
        printTraceLine("dictation",
                       word_ + ' ' +
                           (wrong.isEmpty() ? QStringLiteral("right") : at.join(QLatin1Char(','))));
    }
    emit answered(wrong.isEmpty());
}
