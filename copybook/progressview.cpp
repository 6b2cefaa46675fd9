// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/progressview.h"

#include "controls/errorguard.h"
#include "copybook/learnerchooser.h"
#include "copybook/pagesize.h"
#include "copybook/palette.h"
#include "copybook/progresspainter.h"
#include "core/clock.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/progress.h"
#include "core/report.h"
#include "core/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The learner's page, at the proportions of the printed one.
class PageWidget : public QWidget
{
public:
    PageWidget(Progress &progress, QWidget *parent) : QWidget(parent), progress_(progress)
    {
        setObjectName(QStringLiteral("PageProgression"));
        setMinimumSize(360, 534);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette::paper);
        const double width = std::min<double>(this->width() - 24, (height() - 24) * 180.0 / 267);
        const QRectF page((this->width() - width) / 2, 12, width, width * 267 / 180);
        const auto learners = report::gather(
            progress_, report::shownName(progress_.learners().value(progress_.chosenLearner())));
        if (learners && !learners->isEmpty())
            ProgressPainter::paintPage(painter, page, learners->first(), Clock::today());
    }

private:
    Progress &progress_;
};

} // namespace

ProgressView::ProgressView(Progress &progress, std::function<void()> learnerChanged,
                           QWidget *parent)
    : QDialog(parent), progress_(progress), learnerChanged_(std::move(learnerChanged))
{
    setObjectName(QStringLiteral("Progression"));
    setWindowTitle(tr("Progression - Velisk"));
    auto *layout = new QVBoxLayout(this);
    page_ = new PageWidget(progress_, this);
    layout->addWidget(page_, 1);
    describe();
    auto *buttons = new QHBoxLayout;
    auto *learners = new QPushButton(tr("Élèves…"), this);
    learners->setObjectName(QStringLiteral("BoutonEleves"));
    learners->setToolTip(tr("Choisir qui écrit, ajouter, renommer ou supprimer un élève"));
    connect(learners, &QPushButton::clicked, this,
            [this] { guarded([this] { chooseLearners(); }); });
    auto *reportButton = new QPushButton(tr("Enregistrer le rapport…"), this);
    reportButton->setObjectName(QStringLiteral("BoutonRapport"));
    reportButton->setToolTip(tr("Enregistrer la progression de chaque élève en PDF ou en CSV"));
    connect(reportButton, &QPushButton::clicked, this, [this] {
        guarded([this] {
            const QString path =
                QFileDialog::getSaveFileName(this, tr("Enregistrer le rapport - Velisk"),
                                             QDir::home().filePath(tr("progression.pdf")),
                                             tr("Document PDF (*.pdf);;Tableau CSV (*.csv)"));
            if (!path.isEmpty())
                saveReport(path);
        });
    });
    auto *close = new QPushButton(tr("Fermer"), this);
    close->setObjectName(QStringLiteral("BoutonFermer"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(learners);
    buttons->addWidget(reportButton);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(640, 920);
}

void ProgressView::chooseLearners()
{
    LearnerChooser chooser(progress_, this);
    const bool picked = chooser.exec() == QDialog::Accepted;
    const int was = progress_.chosenLearner();
    const int now =
        picked ? chooser.chosen() : std::min<int>(was, int(progress_.learners().size()) - 1);
    progress_.chooseLearner(now);
    if (!progress_.path().isEmpty())
        progress_.save();
    if (learnerChanged_)
        learnerChanged_();
    describe();
    page_->update();
}

// What the page shows, told to a screen reader in a few words.
void ProgressView::describe()
{
    const auto learners = report::gather(
        progress_, report::shownName(progress_.learners().value(progress_.chosenLearner())));
    if (!learners || learners->isEmpty())
        return;
    const report::Learner &learner = learners->first();
    int stars = 0, attempts = 0;
    for (const report::Row &row : learner.rows)
        stars += row.stars;
    for (const Progress::Day &day : learner.days)
        attempts += day.attempts;
    QStringList weak;
    for (const quint8 letter : learner.needingWork)
        weak << QString(cp1251::toUnicode(letter));
    page_->setAccessibleName(tr("Progression de %1").arg(learner.name));
    page_->setAccessibleDescription(
        tr("%1 étoiles sur %2, %3 essais. Lettres à retravailler : %4.")
            .arg(stars)
            .arg(learner.rows.size() * 3)
            .arg(attempts)
            .arg(weak.isEmpty() ? tr("aucune") : weak.join(QStringLiteral(", "))));
}

void ProgressView::saveReport(const QString &path)
{
    const auto learners = report::gather(progress_);
    QByteArray document;
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        document = report::csv(*learners);
    } else {
        QBuffer buffer(&document);
        if (!buffer.open(QIODevice::WriteOnly) ||
            !ProgressPainter::writePdf(buffer, paperFor(QLocale::system()), *learners,
                                       Clock::today()))
            throw VeliskError(tr("Le rapport n'a pas pu être dessiné."));
    }
    if (const WriteFailure failure = writeWholeFile(path, document))
        throw VeliskError(tr("Impossible d'enregistrer le rapport dans %1 : %2.")
                              .arg(QDir::toNativeSeparators(path), reasonOf(failure)));
}
