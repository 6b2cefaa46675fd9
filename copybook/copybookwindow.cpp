// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/copybookwindow.h"

#include "copybook/copybookprinting.h"

#include "controls/errorguard.h"
#include "controls/letternames.h"
#include "controls/notificationline.h"
#include "controls/sound.h"
#include "controls/wordfield.h"
#include "copybook/coach.h"
#include "copybook/letterbutton.h"
#include "core/alphabet.h"
#include "core/cp1251.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int wordLength = 26;

const QRegularExpression &wordPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[А-Яа-яЁё -]{0,26}"));
    return pattern;
}

// A level's button is named after the level, whatever the language shown:
// « De mémoire » is "DeMemoire".
QString levelButtonName(const levels::Info &info)
{
    QString name;
    bool wordStart = true;
    for (QChar c : QString::fromUtf8(info.name).normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            name += wordStart ? c.toUpper() : c;
        if (!c.isMark())
            wordStart = c.isSpace();
    }
    return name;
}

struct SpeedButton
{
    ModelAnimation::Speed speed;
    const char *name;
    const char *text;
    const char *accessible;
    Qt::Key key;
};

// The letter board's three speeds, by the same names.
const SpeedButton speedButtons[] = {
    {ModelAnimation::Speed::Slow, "Escargot", "Escargot", "Vitesse lente (escargot)", Qt::Key_F5},
    {ModelAnimation::Speed::Medium, "Plume", "Plume", "Vitesse moyenne (plume)", Qt::Key_F6},
    {ModelAnimation::Speed::Fast, "Fusee", "Fusée", "Vitesse rapide (fusée)", Qt::Key_F7},
};

} // namespace

QString CopybookWindow::keyName(const QKeySequence &key)
{
    // Qt names keys in English unless its translations are installed.
    static const QHash<int, QString> french = {
        {Qt::Key_Space, QStringLiteral("Espace")},
        {Qt::Key_Backspace, QStringLiteral("Retour arrière")},
        {Qt::Key_Delete, QStringLiteral("Suppr")},
        {Qt::Key_Right, QStringLiteral("→")},
        {Qt::Key_Escape, QStringLiteral("Échap")},
    };
    if (key.count() == 1 && key[0].keyboardModifiers() == Qt::NoModifier)
        if (const auto name = french.find(key[0].key()); name != french.end())
            return *name;
    return key.toString(QKeySequence::PortableText);
}

QList<quint8> CopybookWindow::stripLetters()
{
    QList<quint8> letters(alphabet::capitals.begin(), alphabet::capitals.end());
    letters.append(QList<quint8>(alphabet::smallLetters.begin(), alphabet::smallLetters.end()));
    return letters;
}

QString CopybookWindow::letterName(quint8 code)
{
    const bool small = alphabet::isSmall(code);
    return QStringLiteral("%1 %2").arg(
        cp1251::toUnicode(code), small ? QStringLiteral("minuscule") : QStringLiteral("majuscule"));
}

CopybookWindow::CopybookWindow(const FontFiles &fonts, SoundPlayer *voice, quint8 letter,
                               QWidget *parent)
    : QDialog(parent), fonts_(fonts), voice_(voice)
{
    setObjectName(QStringLiteral("Cahier"));
    setWindowTitle(QStringLiteral("Cahier - Velisk"));
    setAccessibleName(QStringLiteral("Cahier d'écriture"));
    setModal(true);
    setMinimumSize(800, 560);
    resize(960, 640);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);

    auto *strip = new QWidget(this);
    buildStrip(strip);
    layout->addWidget(strip);

    auto *choices = new QHBoxLayout;
    auto *wordLabel = new QLabel(QStringLiteral("&Mot :"), this);
    // Russian by the keys' places, whatever the desktop's layout: the field
    // takes Cyrillic only, and a French keyboard has none.
    wordField_ = new WordField(this);
    wordField_->setObjectName(QStringLiteral("ChampMot"));
    wordField_->setAccessibleName(QStringLiteral("Mot à écrire"));
    wordField_->setToolTip(
        QStringLiteral("Tapez un mot (clavier russe), puis Entrée ; Alt+M pour y venir"));
    wordField_->loadKeyboardLayout("00000419");
    wordField_->setMaxLength(wordLength);
    wordField_->setValidator(new QRegularExpressionValidator(wordPattern(), wordField_));
    wordLabel->setBuddy(wordField_);
    wordField_->OnKeyPress = [this](char &key) {
        guarded([&] {
            if (key == 27)
                reject();
            else if (key == 13 && chooseWord(wordField_->text()))
                page_->setFocus();
        });
    };
    choices->addWidget(wordLabel);
    choices->addWidget(wordField_, 1);
    choices->addSpacing(12);

    levels_ = new QButtonGroup(this);
    for (const levels::Info &info : levels::all()) {
        const int number = levels::number(info.level);
        QToolButton *button = addButton(
            this, levelButtonName(info), tr("%1 %2").arg(number).arg(levels::name(info.level)),
            tr("Niveau %1 : %2").arg(number).arg(levels::task(info.level)),
            QKeySequence(Qt::Key_0 + number));
        button->setCheckable(true);
        levels_->addButton(button, number);
        choices->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, level = info.level] { guarded([&] { chooseLevel(level); }); });
    }
    QToolButton *printButton = addButton(
        this, QStringLiteral("Imprimer"), QStringLiteral("Imprimer…"),
        QStringLiteral("Imprimer des pages de cahier"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QToolButton *saveButton =
        addButton(this, QStringLiteral("EnregistrerPdf"), QStringLiteral("Enregistrer en PDF…"),
                  QStringLiteral("Enregistrer des pages de cahier en PDF"),
                  QKeySequence(Qt::CTRL | Qt::Key_S));
    QComboBox *pageSize = pageSizeChooser(this);
    connect(printButton, &QToolButton::clicked, this, [this, pageSize] {
        guarded([&] {
            printCopybook(this, fonts_, copybookPageModels(fonts_, letter_, word_),
                          chosenPageOptions(*pageSize), printModule_);
        });
    });
    connect(saveButton, &QToolButton::clicked, this, [this, pageSize] {
        guarded([&] {
            saveCopybookPdf(this, fonts_, copybookPageModels(fonts_, letter_, word_),
                            chosenPageOptions(*pageSize));
        });
    });
    choices->addSpacing(12);
    choices->addWidget(pageSize);
    choices->addWidget(printButton);
    choices->addWidget(saveButton);
    layout->addLayout(choices);

    auto *actions = new QHBoxLayout;
    QToolButton *replay = addButton(this, QStringLiteral("Rejouer"), QStringLiteral("Rejouer (R)"),
                                    QStringLiteral("Rejouer le modèle"), QKeySequence(Qt::Key_R));
    connect(replay, &QToolButton::clicked, this, [this] {
        guarded([this] {
            if (level_ == Level::Watch)
                animation_.play();
        });
    });
    pause_ = addButton(this, QStringLiteral("Pause"), QStringLiteral("Pause (Espace)"),
                       QStringLiteral("Mettre en pause ou reprendre"), QKeySequence(Qt::Key_Space));
    connect(pause_, &QToolButton::clicked, this, [this] {
        guarded([this] {
            if (level_ == Level::Watch)
                animation_.togglePause();
        });
    });
    QToolButton *step =
        addButton(this, QStringLiteral("PasAPas"), QStringLiteral("Pas à pas (→)"),
                  QStringLiteral("Tracer le trait suivant seulement"), QKeySequence(Qt::Key_Right));
    connect(step, &QToolButton::clicked, this, [this] {
        guarded([this] {
            if (level_ == Level::Watch)
                animation_.stepStroke();
        });
    });
    for (QToolButton *button : {replay, pause_, step})
        actions->addWidget(button);
    actions->addSpacing(12);

    speeds_ = new QButtonGroup(this);
    for (const SpeedButton &b : speedButtons) {
        QToolButton *button = addButton(this, QLatin1String(b.name), QString::fromUtf8(b.text),
                                        QString::fromUtf8(b.accessible), QKeySequence(b.key));
        button->setCheckable(true);
        speeds_->addButton(button, int(b.speed));
        actions->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, speed = b.speed] { guarded([&] { chooseSpeed(speed); }); });
    }
    actions->addStretch(1);

    QToolButton *undo =
        addButton(this, QStringLiteral("Annuler"), QStringLiteral("Annuler"),
                  QStringLiteral("Retirer le dernier trait"), QKeySequence(Qt::Key_Backspace));
    QToolButton *clear = addButton(this, QStringLiteral("Effacer"), QStringLiteral("Effacer"),
                                   QStringLiteral("Effacer la case"), QKeySequence(Qt::Key_Delete));
    QToolButton *close = addButton(this, QStringLiteral("Fermer"), QStringLiteral("Fermer"),
                                   QStringLiteral("Fermer le cahier"), QKeySequence());
    connect(undo, &QToolButton::clicked, this,
            [this] { guarded([this] { page_->takeBackStroke(); }); });
    connect(clear, &QToolButton::clicked, this,
            [this] { guarded([this] { page_->clearStrokes(); }); });
    close->setToolTip(QStringLiteral("%1 (%2)").arg(close->accessibleName(),
                                                    keyName(QKeySequence(Qt::Key_Escape))));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    for (QToolButton *button : {undo, clear, close})
        actions->addWidget(button);
    layout->addLayout(actions);

    printed_ = new QLabel(this);
    printed_->setObjectName(QStringLiteral("MotImprime"));
    printed_->setAlignment(Qt::AlignCenter);
    QFont print = printed_->font();
    print.setPointSize(print.pointSize() * 2);
    printed_->setFont(print);
    printed_->hide();
    layout->addWidget(printed_);

    page_ = new CopybookPage(copybookRuling(fonts_.sans), animation_, this);
    layout->addWidget(page_, 1);

    // Laid over the foot of the page rather than under it: a message coming
    // and going must not move the page while the learner writes.
    message_ = new NotificationLine(page_);
    message_->setObjectName(QStringLiteral("LigneMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    QFont messageFont = message_->font();
    messageFont.setPointSizeF(messageFont.pointSizeF() * 1.4);
    message_->setFont(messageFont);
    page_->installEventFilter(this);

    // The checker's stars and settings get a row of their own under the
    // buttons: squeezed into theirs they were cut short. The page keeps three
    // pixels a font unit at the default size all the same.
    coach_ = new CopybookCoach(*this);
    auto *coachRow = new QHBoxLayout;
    coachRow->addWidget(coach_->bar());
    coachRow->addStretch(1);
    layout->insertLayout(layout->indexOf(printed_), coachRow);

    connect(&animation_, &ModelAnimation::changed, this, [this] {
        pause_->setText(animation_.isHeld() ? QStringLiteral("Reprendre (Espace)")
                                            : QStringLiteral("Pause (Espace)"));
    });

    levels_->button(levels::number(Level::Watch))->setChecked(true);
    speeds_->button(int(animation_.speed()))->setChecked(true);
    chooseLetter(stripLetters().contains(letter) ? letter : quint8(192));
    page_->setFocus();
}

CopybookWindow::~CopybookWindow() = default;

QToolButton *CopybookWindow::addButton(QWidget *parent, const QString &name, const QString &text,
                                       const QString &accessible, const QKeySequence &key)
{
    auto *button = new QToolButton(parent);
    setUpButton(button, name, text, accessible, key);
    return button;
}

void CopybookWindow::setUpButton(QToolButton *button, const QString &name, const QString &text,
                                 const QString &accessible, const QKeySequence &key)
{
    button->setObjectName(name);
    button->setText(text);
    button->setAccessibleName(accessible);
    button->setToolTip(key.isEmpty() ? accessible
                                     : QStringLiteral("%1 (%2)").arg(accessible, keyName(key)));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A shortcut of the window rather than the button's own, which would
    // click only after showing the button pressed for a while.
    if (!key.isEmpty()) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setObjectName(QStringLiteral("Touche_%1").arg(name));
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
}

void CopybookWindow::setStars(quint8 code, int stars)
{
    if (auto *button = qobject_cast<LetterButton *>(letters_->button(code))) {
        button->setStars(stars);
        button->setAccessibleDescription(button->stars() ? QStringLiteral("%1 étoile(s) sur %2")
                                                               .arg(button->stars())
                                                               .arg(LetterButton::mostStars)
                                                         : QString());
    }
}

int CopybookWindow::stars(quint8 code) const
{
    auto *button = qobject_cast<LetterButton *>(letters_->button(code));
    return button ? button->stars() : 0;
}

void CopybookWindow::buildStrip(QWidget *parent)
{
    auto *grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    letters_ = new QButtonGroup(this);
    const QList<quint8> letters = stripLetters();
    const qsizetype perRow = letters.size() / 2;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const quint8 code = letters[i];
        auto *button = new LetterButton(code, parent);
        setUpButton(button, QStringLiteral("Lettre_%1").arg(code), cp1251::toUnicode(code),
                    tr("Lettre %1").arg(letternames::spoken(code)), QKeySequence());
        button->setToolTip(
            QStringLiteral("Lettre %1 : tapez-la sur la page").arg(letterName(code)));
        button->setCheckable(true);
        button->setMinimumSize(21, 24);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        letters_->addButton(button, code);
        grid->addWidget(button, int(i / perRow), int(i % perRow));
        connect(button, &QToolButton::clicked, this,
                [this, code] { guarded([&] { chooseLetter(code); }); });
    }
}

void CopybookWindow::chooseLetter(quint8 code)
{
    letter_ = code;
    word_.clear();
    if (QAbstractButton *button = letters_->button(code))
        button->setChecked(true);
    animation_.setStrokes(letterStrokes(fonts_.sans, code));
    modelChosen();
    announce(tr("Lettre %1").arg(letternames::spoken(code)));
}

bool CopybookWindow::chooseWord(const QString &word)
{
    static const QRegularExpression whole(
        QRegularExpression::anchoredPattern(wordPattern().pattern()));
    if (!whole.match(word).hasMatch() || word.trimmed().isEmpty())
        return false;
    const auto bytes = cp1251::fromUnicode(word);
    if (!bytes)
        return false;
    word_ = word;
    letter_ = 0;
    // No letter of the strip stands for a word.
    letters_->setExclusive(false);
    if (QAbstractButton *checked = letters_->checkedButton())
        checked->setChecked(false);
    letters_->setExclusive(true);
    animation_.setStrokes(wordStrokes(fonts_, *bytes));
    modelChosen();
    announce(tr("Mot %1 : %2").arg(word, letternames::spelled(*bytes)));
    return true;
}

void CopybookWindow::modelChosen()
{
    page_->clearStrokes();
    page_->modelChanged();
    levelShown();
    emit exerciseChanged();
}

void CopybookWindow::chooseLevel(Level level)
{
    level_ = level;
    QAbstractButton *chosen = levels_->button(levels::number(level));
    chosen->setChecked(true);
    announce(chosen->accessibleName());
    page_->clearStrokes();
    levelShown();
    emit exerciseChanged();
}

void CopybookWindow::chooseSpeed(ModelAnimation::Speed speed)
{
    animation_.setSpeed(speed);
    speeds_->button(int(speed))->setChecked(true);
    announce(speeds_->button(int(speed))->accessibleName());
}

void CopybookWindow::levelShown()
{
    const levels::Info &info = levels::info(level_);
    const bool watching = info.model == levels::Model::Animated;
    for (const char *name : {"Rejouer", "Pause", "PasAPas"})
        findChild<QToolButton *>(QLatin1String(name))->setEnabled(watching);
    page_->setGuideInLearnerCell(info.guideInCell);
    printed_->setVisible(info.model == levels::Model::Hidden && !word_.isEmpty());
    printed_->setText(word_);
    switch (info.model) {
    case levels::Model::Animated:
        page_->setModelShown(CopybookPage::Model::Animated);
        animation_.play();
        break;
    case levels::Model::Whole:
        animation_.showWhole();
        page_->setModelShown(CopybookPage::Model::Whole);
        break;
    case levels::Model::Hidden:
        animation_.showWhole();
        page_->setModelShown(CopybookPage::Model::Hidden);
        if (word_.isEmpty())
            sayLetter();
        break;
    }
}

void CopybookWindow::sayLetter()
{
    // The voices are named after the capitals: a small letter is said by its capital's.
    if (voice_ && letter_)
        voice_->play(QByteArray::number(alphabet::isSmall(letter_) ? alphabet::capitalOf(letter_)
                                                                   : letter_) +
                     ".wav");
}

void CopybookWindow::setPrintModule(const QString &module)
{
    printModule_ = module;
}

void CopybookWindow::setProgress(Progress *progress)
{
    coach_->setProgress(progress);
}

void CopybookWindow::showMessage(const QString &text)
{
    message_->showMessage(text);
    placeMessage();
}

void CopybookWindow::announce(const QString &text)
{
    message_->announce(text);
}

// As many lines as the text needs, the page's width wide: a notice that
// names a file is longer than one line.
void CopybookWindow::placeMessage()
{
    const int height = message_->heightForWidth(page_->width()) + 8;
    message_->setGeometry(0, page_->height() - height, page_->width(), height);
}

bool CopybookWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == page_ && event->type() == QEvent::Resize)
        placeMessage();
    return QDialog::eventFilter(watched, event);
}

void CopybookWindow::keyPressEvent(QKeyEvent *event)
{
    bool taken = false;
    guarded([&] {
        const QString text = event->text();
        if (text.size() != 1)
            return;
        const auto code = cp1251::fromUnicode(text.at(0));
        if (code && stripLetters().contains(*code)) {
            chooseLetter(*code);
            taken = true;
        }
    });
    if (!taken)
        QDialog::keyPressEvent(event);
}
