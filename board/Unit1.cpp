// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Unit1.h"

#include "controls/audiooutput.h"
#include "controls/colors.h"
#include "controls/errorguard.h"
#include "controls/image.h"
#include "controls/letternames.h"
#include "controls/module.h"
#include "controls/notepicture.h"
#include "controls/notificationline.h"
#include "controls/paintbox.h"
#include "controls/panel.h"
#include "controls/sound.h"
#include "controls/title.h"
#include "controls/windowshape.h"
#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/letterboard.h"
#include "core/tracer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

TForm1 *Form1 = nullptr;

TForm1::TForm1(const QString &directory, QWidget *parent) : QWidget(parent), Repertoire(directory)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(applicationTitle());
    // The title's underscore is read out as a word.
    setAccessibleName(tr("Velisk"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(632, 446);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, fromBgr(bgr::brown));
    setPalette(colours);
    setAutoFillBackground(true);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    createControls();
    FormCreate();
    // The board's first painting, after its pen was made white: the first
    // clear of the board then outlines it in the baseline's teal.
    PaintBox1->reset();
    Sons = makeSoundPlayer(Repertoire, moduleIn(Repertoire, audioModuleFileName));
}

TForm1::~TForm1() = default;

QString TForm1::programDirectory()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void TForm1::useSoundPlayer(std::unique_ptr<SoundPlayer> player)
{
    Sons = std::move(player);
}

void TForm1::FormCreate()
{
    applyRoundedShape(*this);

    FontFiles fonts = loadFontFiles(Repertoire);
    if (!fonts.complete)
        throw MissingFontsError();
    takeFonts(fonts);

    PoliceCourante = PoliceSans;
    Delai = 1;
    Pret = true;
    PaintBox1->setPenColor(bgr::white);
    SonFemme.clear();
    SonHomme.clear();
}

void TForm1::BoutonFermerClick()
{
    guarded([&] {
        // A tracing in progress sees the request after its current dot, so
        // nothing more is drawn and the application ends as soon as the
        // handler that traces has returned.
        Arret = true;
        close();
    });
}

void TForm1::BoutonReduireClick()
{
    guarded([&] { showMinimized(); });
}

void TForm1::_192MouseDown(TImage *sender)
{
    guarded([&] {
        // Sinks once however many buttons go down: a release that never
        // comes (a message box took the mouse) must not leave it sinking deeper.
        if (!sunk_.contains(sender)) {
            sender->shift(2, 2);
            sunk_.insert(sender);
        }
    });
}

void TForm1::RelacherImage(TImage *image)
{
    if (sunk_.remove(image))
        image->shift(-2, -2);
}

void TForm1::_192MouseUp(TImage *sender)
{
    guarded([&] {
        RelacherImage(sender);
        if (!Pret)
            return;
        CodeLettre = sender->objectName().mid(1, 3).toLatin1();
        const auto code = quint8(CodeLettre.toInt());
        soundsAndNote();

        PaintBox1->setBrushColor(PaintBox1->Color);
        PaintBox1->rectangle(0, 0, PaintBox1->width(), PaintBox1->height());

        const quint8 small = alphabet::smallOf(code);
        PaintBox1->setAccessibleDescription(
            tr("Tracé de la lettre %1 puis %2")
                .arg(letternames::spoken(code), letternames::spoken(small)));
        Annonces->announce(tr("Lettre %1 : le tracé commence").arg(letternames::spoken(code)));
        TracerLettre(letterboard::capitalX, code);
        if (Arret) {
            Arret = false;
            tellTracingEnd(true);
            return;
        }
        TracerLettre(letterboard::smallX, small);
        tellTracingEnd(Arret);
    });
}

void TForm1::tellTracingEnd(bool stopped)
{
    QString told = stopped ? tr("Tracé arrêté") : tr("Tracé fini");
    const QString note = letternames::noteText(quint8(CodeLettre.toInt()));
    if (PanelInfo->isVisible() && !note.isEmpty())
        told = tr("%1. Note : %2").arg(told, note);
    Annonces->announce(told);
}

void TForm1::soundsAndNote()
{
    SonFemme = CodeLettre + ".wav";
    SonHomme = CodeLettre + "_.wav";
    const QString path = Repertoire + QString::fromLatin1(CodeLettre) + QStringLiteral(".bmp");
    if (QFileInfo(path).isFile()) {
        ImageInfo->setPicture(loadNotePicture(path));
        const QString note = letternames::noteText(quint8(CodeLettre.toInt()));
        ImageInfo->setAccessibleDescription(
            note.isEmpty() ? tr("La lettre imprimée et cursive, son nom et sa prononciation")
                           : note);
        PanelInfo->show();
    } else {
        PanelInfo->hide();
    }
}

void TForm1::PaintBox1Paint()
{
    guarded([&] { PaintBox1->drawBaseline(); });
}

void TForm1::PanelEscargotClick(TPanel *sender)
{
    guarded([&] {
        for (TPanel *panel : {PanelEscargot, PanelPlume, PanelFusee}) {
            panel->setColor(bgr::brown);
            panel->setChecked(panel == sender);
        }
        sender->setColor(bgr::yellow);
        Delai = quint32(sender->Tag);
        Annonces->announce(sender->accessibleName());
    });
}

void TForm1::EntendreFemmeMouseUp(TImage *sender)
{
    guarded([&] {
        RelacherImage(sender);
        Sons->play(SonFemme);
    });
}

void TForm1::EntendreHommeMouseUp(TImage *sender)
{
    guarded([&] {
        RelacherImage(sender);
        Sons->play(SonHomme);
    });
}

void TForm1::StopMouseUp(TImage *sender)
{
    guarded([&] {
        RelacherImage(sender);
        Arret = true;
    });
}

void TForm1::ImageMotMouseUp(TImage *sender)
{
    guarded([&] {
        RelacherImage(sender);
        if (OnWordSheet)
            OnWordSheet();
    });
}

void TForm1::ImageCahierMouseUp(TImage *sender)
{
    guarded([&] {
        RelacherImage(sender);
        openCopybook();
    });
}

void TForm1::openCopybook()
{
    guarded([&] {
        if (OnCopybook)
            OnCopybook();
    });
}

void TForm1::BoutonCacherMouseUp(TImage *sender)
{
    guarded([&] {
        RelacherImage(sender);
        PanelInfo->hide();
        Annonces->announce(tr("Note masquée"));
    });
}

void TForm1::closeEvent(QCloseEvent *event)
{
    Arret = true;
    QWidget::closeEvent(event);
}

void TForm1::mousePressEvent(QMouseEvent *event)
{
    // Presses on the controls are taken by them; only the bare window gets here.
    FormMouseDown(event->buttons());
}

void TForm1::FormMouseDown(Qt::MouseButtons buttons)
{
    guarded([&] {
        if (buttons & Qt::RightButton)
            ImageBrizel->show();
    });
}

void TForm1::ImageBrizelClick()
{
    guarded([&] { ImageBrizel->hide(); });
}

void TForm1::TracerLettre(int decalageX, quint8 code)
{
    PaintBoxTracing world(*PaintBox1);
    traceLetter(PoliceCourante, code, letterboard::letterLayout(decalageX), tracing(), world);
}
