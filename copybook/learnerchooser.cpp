// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/learnerchooser.h"

#include "controls/errorguard.h"
#include "copybook/progresspainter.h"
#include "core/progress.h"
#include "core/report.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int pictureSide = 48;

QIcon pictureIcon(int picture)
{
    QPixmap pixmap(pictureSide, pictureSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    ProgressPainter::paintPicture(painter, QRectF(2, 2, pictureSide - 4, pictureSide - 4), picture);
    painter.end();
    return QIcon(pixmap);
}

// A first name and one of the pictures.
bool askNameAndPicture(QWidget *parent, const QString &title, QString &name, int &picture)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(LearnerChooser::tr("Prénom :"), &dialog));
    auto *field = new QLineEdit(name, &dialog);
    field->setObjectName(QStringLiteral("Prenom"));
    field->setMaxLength(40);
    field->setAccessibleName(LearnerChooser::tr("Prénom"));
    layout->addWidget(field);
    layout->addWidget(new QLabel(LearnerChooser::tr("Image :"), &dialog));
    auto *grid = new QGridLayout;
    QList<QToolButton *> buttons;
    for (int p = 0; p < Progress::pictureCount; ++p) {
        auto *button = new QToolButton(&dialog);
        button->setObjectName(QStringLiteral("Image_%1").arg(p));
        button->setAccessibleName(LearnerChooser::tr("Image %1").arg(p + 1));
        button->setIcon(pictureIcon(p));
        button->setIconSize(QSize(pictureSide, pictureSide));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setChecked(p == picture);
        QObject::connect(button, &QToolButton::clicked, &dialog, [&picture, p] { picture = p; });
        grid->addWidget(button, p / 6, p % 6);
    }
    layout->addLayout(grid);
    auto *buttonsBox =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttonsBox->button(QDialogButtonBox::Ok)->setText(LearnerChooser::tr("Valider"));
    buttonsBox->button(QDialogButtonBox::Cancel)->setText(LearnerChooser::tr("Annuler"));
    QObject::connect(buttonsBox, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttonsBox, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttonsBox);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = field->text();
    return true;
}

} // namespace

LearnerChooser::LearnerChooser(Progress &progress, QWidget *parent)
    : QDialog(parent), progress_(progress)
{
    setObjectName(QStringLiteral("ChoixEleve"));
    setWindowTitle(tr("Qui écrit ? - Velisk"));
    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(tr("Qui écrit ?"), this);
    QFont big = question->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    question->setFont(big);
    layout->addWidget(question);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Eleves"));
    list_->setAccessibleName(tr("Élèves"));
    list_->setIconSize(QSize(pictureSide, pictureSide));
    QFont names = list_->font();
    names.setPointSizeF(names.pointSizeF() * 1.4);
    list_->setFont(names);
    layout->addWidget(list_, 1);
    connect(list_, &QListWidget::itemActivated, this, [this] { accept(); });

    auto *manage = new QHBoxLayout;
    const struct
    {
        const char *name;
        const char *text;
        void (LearnerChooser::*action)();
    } actions[] = {{"Ajouter", QT_TR_NOOP("Ajouter…"), &LearnerChooser::addLearner},
                   {"Renommer", QT_TR_NOOP("Renommer…"), &LearnerChooser::renameLearner},
                   {"Supprimer", QT_TR_NOOP("Supprimer…"), &LearnerChooser::removeLearner}};
    for (const auto &a : actions) {
        auto *button = new QPushButton(tr(a.text), this);
        button->setObjectName(QLatin1String(a.name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, action = a.action] { guarded([&] { (this->*action)(); }); });
        manage->addWidget(button);
    }
    manage->addStretch();
    auto *write = new QPushButton(tr("C'est moi !"), this);
    write->setObjectName(QStringLiteral("CestMoi"));
    write->setDefault(true);
    connect(write, &QPushButton::clicked, this, &QDialog::accept);
    manage->addWidget(write);
    layout->addLayout(manage);

    confirm_ = [this](const QString &name) {
        return QMessageBox::question(
                   this, tr("Supprimer un élève - Velisk"),
                   tr("Supprimer %1 et toutes ses étoiles ? Cela ne peut pas être annulé.")
                       .arg(name),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    ask_ = [this](QString &name, int &picture) {
        return askNameAndPicture(this, tr("Élève - Velisk"), name, picture);
    };
    fill(progress_.chosenLearner());
}

// The learner chosen last first, then the others in their order.
void LearnerChooser::fill(int select)
{
    list_->clear();
    const QList<Progress::Learner> learners = progress_.learners();
    QList<int> order{progress_.lastLearner()};
    for (int i = 0; i < learners.size(); ++i)
        if (i != order.first())
            order.append(i);
    for (const int i : order) {
        auto *item = new QListWidgetItem(pictureIcon(learners[i].picture),
                                         report::shownName(learners[i]), list_);
        item->setData(Qt::UserRole, i);
        if (i == select)
            list_->setCurrentItem(item);
    }
    if (!list_->currentItem())
        list_->setCurrentRow(0);
}

int LearnerChooser::chosen() const
{
    const QListWidgetItem *item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void LearnerChooser::save()
{
    if (!progress_.path().isEmpty())
        progress_.save();
}

void LearnerChooser::addLearner()
{
    QString name;
    int picture = int(progress_.learners().size()) % Progress::pictureCount;
    if (!ask_(name, picture))
        return;
    const int added = progress_.addLearner(name, picture);
    if (added < 0) {
        QMessageBox::information(this, tr("Élève - Velisk"),
                                 progress_.learners().size() >= Progress::mostLearners
                                     ? tr("Il y a déjà %1 élèves.").arg(Progress::mostLearners)
                                     : tr("Ce prénom est vide ou déjà pris."));
        return;
    }
    save();
    fill(added);
}

void LearnerChooser::renameLearner()
{
    const int index = chosen();
    const Progress::Learner learner = progress_.learners().value(index);
    QString name = learner.name;
    int picture = learner.picture;
    if (!ask_(name, picture))
        return;
    if (!progress_.renameLearner(index, name, picture)) {
        QMessageBox::information(this, tr("Élève - Velisk"),
                                 tr("Ce prénom est vide ou déjà pris."));
        return;
    }
    save();
    fill(index);
}

void LearnerChooser::removeLearner()
{
    const int index = chosen();
    if (progress_.learners().size() < 2 ||
        !confirm_(report::shownName(progress_.learners().value(index))))
        return;
    progress_.removeLearner(index);
    save();
    fill(0);
}

bool askWhoIsWriting(QWidget *parent, Progress &progress)
{
    if (progress.learners().size() < 2)
        return true;
    LearnerChooser chooser(progress, parent);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    progress.chooseLearner(chooser.chosen());
    return true;
}
