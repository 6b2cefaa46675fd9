// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/UnitMot.h"

#include "controls/colors.h"
#include "controls/errorguard.h"
#include "controls/image.h"
#include "controls/letternames.h"
#include "controls/notificationline.h"
#include "controls/paintbox.h"
#include "controls/panel.h"
#include "controls/speedbutton.h"
#include "controls/wordfield.h"
#include "core/alphabet.h"
#include "core/composition.h"
#include "core/cp1251.h"
#include "core/keyboardlayout.h"
#include "core/keys.h"
#include "core/session.h"
#include "core/wordplacement.h"
#include "sheet/artwork.h"
#include "sheet/keyboardfocus.h"
#include "sheet/sheetnames.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>

TFicheMot *FicheMot = nullptr;

namespace {

constexpr QSize designSize(632, 453);
constexpr int narrowScreen = 700;
constexpr quint32 sheetBlue = 11365635;
constexpr quint32 cream = 14810111;
constexpr int boardFrameHeight = 139;
constexpr int boardHeight = 127;
constexpr int panel1Inset = 12; // its two 6-pixel bevels
// Each start during a composition runs inside it, a few kilobytes of stack a
// level: past this many a further start is ignored, so that Enter held down
// cannot exhaust the stack.
constexpr int deepestComposition = 4;

QFont arial(int pixelSize)
{
    // Liberation Sans stands in for Arial with the same metrics.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

TSpeedButton *pictureButton(QWidget *parent, const char *name, QRect geometry, const QImage &glyph,
                            const QString &hint)
{
    auto *button = new TSpeedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setGlyph(glyph);
    button->setToolTip(hint);
    return button;
}

QImage glyphOf(KeyGlyph glyph)
{
    switch (glyph) {
    case KeyGlyph::Backspace:
        return artwork::backspaceArrow();
    case KeyGlyph::Tab:
        return artwork::tabArrows();
    case KeyGlyph::CapsLock:
        return artwork::capsLock();
    case KeyGlyph::Shift:
        return artwork::shiftArrow();
    case KeyGlyph::None:
        break;
    }
    return {};
}

void recolour(QImage &glyph, QRgb from, QRgb to)
{
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (glyph.pixel(x, y) == from)
                glyph.setPixel(x, y, to);
        }
    }
}

} // namespace

TFicheMot::TFicheMot(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("FicheMot"));
    setWindowTitle(tr("Tramon 1.0 - Velisk"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QPixmap::fromImage(artwork::sheetIcon())));
    setFont(arial(11));
    setFixedSize(designSize);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setColor(sheetBlue);
    Panel1->BevelOuter = TPanel::Bevel::Raised;
    Panel1->BevelInner = TPanel::Bevel::Lowered;
    Panel1->BevelWidth = 6;

    RichEditMot = new WordField(Panel1);
    RichEditMot->setObjectName(QStringLiteral("RichEditMot"));
    RichEditMot->setGeometry(103, 18, 417, 49);
    RichEditMot->setFont(arial(16));
    QPalette fieldColours = RichEditMot->palette();
    fieldColours.setColor(QPalette::Base, fromBgr(cream));
    fieldColours.setColor(QPalette::Text, Qt::black);
    RichEditMot->setPalette(fieldColours);
    RichEditMot->OnKeyPress = [this](char &key) { RichEditMotKeyPress(key); };
    connect(RichEditMot, &QLineEdit::textChanged, this, [this] { showLatinHint(); });

    SpeedButton1 = pictureButton(Panel1, "SpeedButton1", QRect(536, 18, 79, 55),
                                 artwork::redCross(), tr("FIN"));
    connect(SpeedButton1, &QAbstractButton::clicked, this, [this] { ButtonFinClick(); });

    Panel5 = new TPanel(Panel1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setGeometry(107, 76, 410, 143);
    Panel5->UsesButtonFace = true;
    Panel5->BevelOuter = TPanel::Bevel::Raised;
    Panel5->BevelInner = TPanel::Bevel::Raised;
    Panel5->BevelWidth = 4;
    createKeyboard();

    ButtonAnimation = pictureButton(Panel1, "ButtonAnimation", QRect(225, 227, 79, 72),
                                    artwork::greenLight(), tr("Lancer l'animation"));
    connect(ButtonAnimation, &QAbstractButton::clicked, this, [this] { ButtonOkClick(); });
    SpeedButton2 = pictureButton(Panel1, "SpeedButton2", QRect(319, 227, 79, 72),
                                 artwork::redLight(), tr("Arrêter l'animation (F8)"));
    connect(SpeedButton2, &QAbstractButton::clicked, this, [this] { SpeedButton2Click(); });

    Panel3 = new TPanel(Panel1);
    Panel3->SunkenEdge = true;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setColor(composition::boardColor);
    Panel3->BevelOuter = TPanel::Bevel::Raised;
    Panel3->BevelInner = TPanel::Bevel::Lowered;
    Panel3->BevelWidth = 1;
    Panel3->BorderWidth = 2;

    PaintBox1 = new TPaintBox(composition::boardColor, Panel3);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setBaseline(composition::baselineY, composition::baselineMargin,
                           -composition::baselineMargin);
    PaintBox1->OnPaint = [this] { PaintBox1Paint(); };
    // A word of 26 letters is wider than the board: the board scrolls along it.
    PaintBox1->setGrowsRight(true);

    // Over the panel's bevel in the top-left corner, where it covers one
    // pixel and draws nothing.
    Annonces = new NotificationLine(Panel1);
    Annonces->setObjectName(QStringLiteral("Annonces"));
    Annonces->setGeometry(0, 0, 1, 1);

    sheetnames::describeSheet(*this);
    guarded([this] { FormCreate(); });
    placeBoard();
}

void TFicheMot::showLatinHint()
{
    if (!latinHint_) {
        if (latinHintGiven_ || !holdsLatinLetters(RichEditMot->text()))
            return;
        latinHintGiven_ = true;
        // In the blue column right of the keyboard, under FIN: it hides nothing.
        latinHint_ =
            new QLabel(tr("Lettres latines : pour écrire en cyrillique, cliquez une touche "
                          "du clavier ci-contre, ou passez votre bureau en disposition "
                          "russe."),
                       Panel1);
        latinHint_->setObjectName(QStringLiteral("LatinHint"));
        latinHint_->setWordWrap(true);
        latinHint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        latinHint_->setMargin(4);
        latinHint_->setAutoFillBackground(true);
        QPalette colours = latinHint_->palette();
        colours.setColor(QPalette::Window, fromBgr(cream));
        colours.setColor(QPalette::WindowText, Qt::black);
        latinHint_->setPalette(colours);
        latinHint_->setGeometry(521, 80, 99, 140);
        latinHint_->show();
        Annonces->announce(latinHint_->text());
        return;
    }
    // Told once: it goes with the Latin letters or the sheet, for good.
    if (!holdsLatinLetters(RichEditMot->text()) || !isVisible())
        latinHint_->hide();
}

void TFicheMot::createKeyboard()
{
    Image1 = new TImage(Panel5);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 394, 127);
    Image1->setOpaqueCentred(true);
    // Shown from its top-left corner, uncut: the part that fits is the picture.
    Image1->setPicture(artwork::keyboardBackground().copy(0, 0, 394, 127));
    Image1->setInert(true);

    QList<QWidget *> pressable;
    for (const KeyDefinition &definition : keyboardKeys) {
        auto *key = new TSpeedButton(Panel5);
        key->setObjectName(QLatin1String(definition.name));
        key->setGeometry(definition.left, definition.top, definition.width, definition.height);
        key->Tag = definition.tag;
        key->setText(cp1251::toUnicode(QByteArray(definition.caption)));
        key->setFont(definition.tag == 32 ? font() : arial(16));
        key->setGlyph(glyphOf(definition.glyph));
        sheetnames::describeKey(*key, definition);
        switch (definition.action) {
        case KeyAction::Type:
            connect(key, &QAbstractButton::clicked, this, [this, key] { Bouton14Click(key); });
            break;
        case KeyAction::Shift:
            connect(key, &QAbstractButton::clicked, this, [this] { BoutonShiftClick(); });
            break;
        case KeyAction::Disabled:
            key->setEnabled(false);
            break;
        case KeyAction::Inert:
            break;
        }
        if (definition.action != KeyAction::Disabled)
            pressable.append(key);
    }
    // From the field, Tab comes to the keyboard's first row.
    keysFocus_ = new KeyboardFocus(pressable, this);
    BoutonShift = Panel5->findChild<TSpeedButton *>(QStringLiteral("BoutonShift"));
    BoutonShiftDroit = Panel5->findChild<TSpeedButton *>(QStringLiteral("BoutonShiftDroit"));
}

void TFicheMot::FormCreate()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && screen->geometry().width() < narrowScreen)
        setFixedSize(screen->geometry().size());
    RichEditMot->setFocus();
}

void TFicheMot::placeBoard()
{
    if (!PaintBox1)
        return;
    Panel1->setGeometry(rect());
    const int inner = Panel1->width() - 2 * panel1Inset;
    Panel3->setGeometry(panel1Inset, Panel1->height() - panel1Inset - boardFrameHeight, inner,
                        boardFrameHeight);
    const int offset = Panel3->frameThickness();
    PaintBox1->setGeometry(offset, offset, inner - 2 * offset, boardHeight);
}

void TFicheMot::keyPressEvent(QKeyEvent *event)
{
    // The red light's key; the field passes on the keys it does not type.
    if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        SpeedButton2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFicheMot::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeBoard();
}

void TFicheMot::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
    // Nothing survives from one showing to the next on the board.
    PaintBox1->reset();
    RichEditMot->setFocus();
}

void TFicheMot::PaintBox1Paint()
{
    guarded([this] { PaintBox1->drawBaseline(); });
}

void TFicheMot::ButtonOkClick()
{
    if (compositions_ >= deepestComposition)
        return;
    ++compositions_;
    guarded([this] { compose(); });
    --compositions_;
    if (compositions_ == 0 && closePending_) {
        closePending_ = false;
        done(closeResult_);
    }
}

void TFicheMot::compose()
{
    session_.Arret = false;
    if (RichEditMot->selectionLength() == 0)
        RichEditMot->selectAll();
    Mot = RichEditMot->selectedBytes();
    const int selectionStart = RichEditMot->selectionStart();
    RichEditMot->deselect();
    RichEditMot->setCursorPosition(selectionStart);
    if (Mot == " ") {
        RichEditMot->setFocus();
        return;
    }

    // The board's colour and its baseline, as its paint handler draws it.
    PaintBox1->reset();
    sheetnames::describeWord(*PaintBox1, Mot);
    Annonces->announce(
        tr("Écriture du mot %1 : %2").arg(cp1251::toUnicode(Mot), letternames::spelled(Mot)));
    // Dots show as they come; what is left shows once, when the word ends or stops.
    const auto showRest = qScopeGuard([this] { PaintBox1->flushDots(true); });
    wordplacement::WordSteps steps;
    steps.carryOn = [this] {
        QCoreApplication::processEvents();
        if (!session_.Arret)
            return true;
        session_.Arret = false;
        return false;
    };
    steps.useForm = [this](qsizetype, alphabet::Form form) {
        session_.PoliceCourante = session_.policeOf(form);
    };
    steps.traceLetter = [this](qint32 x, quint8 code) { TracerLettreMot(x, code); };
    const bool written = wordplacement::composeWord({Mot, Lettre, PosX, Largeur}, steps);
    Annonces->announce(written ? tr("Mot écrit") : tr("Écriture arrêtée"));
    if (written)
        RichEditMot->setFocus();
}

void TFicheMot::TracerLettreMot(qint32 x, quint8 code)
{
    PaintBoxTracing world(*PaintBox1, false);
    // A copy: a composition nested in this letter's dots may switch the current font.
    const StrokeFont font = session_.PoliceCourante;
    traceLetter(font, code, wordplacement::letterLayout(x, code, Largeur), session_.tracing(),
                world);
}

void TFicheMot::RichEditMotKeyPress(char &key)
{
    guarded([this, &key] {
        if (key == WordField::escapeKey)
            close();
        if (key == WordField::returnKey)
            ButtonOkClick();
    });
}

void TFicheMot::ButtonFinClick()
{
    guarded([this] {
        session_.Arret = true;
        close();
    });
}

void TFicheMot::SpeedButton2Click()
{
    guarded([this] { session_.Arret = true; });
}

void TFicheMot::Bouton14Click(TSpeedButton *sender)
{
    guarded([this, sender] {
        Touche = sender->Tag;
        // Pressed from the keyboard, the key keeps the focus: the learner
        // goes on along the keys. What it sends reaches the field all the same.
        if (!sender->focusShown())
            RichEditMot->setFocus();
        RichEditMot->loadKeyboardLayout("00000419");
        RichEditMot->sendVirtualKey(Touche & 0xFF, false);
        RichEditMot->sendVirtualKey(Touche & 0xFF, true);
        announceKey(*sender);
    });
}

void TFicheMot::announceKey(const TSpeedButton &key)
{
    const QByteArray caption = cp1251::fromUnicode(key.text().trimmed()).value_or(QByteArray());
    if (caption.size() != 1 || !alphabet::isSmall(quint8(caption[0]))) {
        Annonces->announce(key.accessibleName());
        return;
    }
    const auto small = quint8(caption[0]);
    Annonces->announce(
        letternames::spoken(RichEditMot->shiftDown() ? alphabet::capitalOf(small) : small));
}

void TFicheMot::BoutonShiftClick()
{
    guarded([this] {
        if (!BoutonShift->focusShown() && !BoutonShiftDroit->focusShown())
            RichEditMot->setFocus();
        if (RichEditMot->shiftDown()) {
            RichEditMot->sendVirtualKey(WordField::virtualShift, true);
            EteindreShift(BoutonShift);
            EteindreShift(BoutonShiftDroit);
            Annonces->announce(tr("Majuscule relâchée"));
        } else {
            RichEditMot->sendVirtualKey(WordField::virtualShift, false);
            AllumerShift(BoutonShift);
            AllumerShift(BoutonShiftDroit);
            Annonces->announce(tr("Majuscule tenue"));
        }
    });
}

void TFicheMot::AllumerShift(TSpeedButton *key)
{
    recolour(key->glyph(), qRgb(255, 255, 255), qRgb(255, 0, 0));
    key->update();
}

void TFicheMot::EteindreShift(TSpeedButton *key)
{
    recolour(key->glyph(), qRgb(255, 0, 0), qRgb(255, 255, 255));
    key->update();
}

void TFicheMot::FormClose()
{
    guarded([this] {
        RichEditMot->sendVirtualKey(WordField::virtualShift, false);
        RichEditMot->sendVirtualKey(WordField::virtualShift, true);
        // Shift is up now whatever released it; the arrows say so before the next showing.
        EteindreShift(BoutonShift);
        EteindreShift(BoutonShiftDroit);
        RichEditMot->loadKeyboardLayout("0000040C");
        session_.PoliceCourante = session_.PoliceSans;
        if (latinHint_)
            latinHint_->hide();
    });
}

void TFicheMot::done(int result)
{
    if (compositions_ > 0) {
        closePending_ = true;
        closeResult_ = result;
        return;
    }
    FormClose();
    QDialog::done(result);
}
