// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Unit1.h"

#include "board/letterimages.h"
#include "controls/colors.h"
#include "controls/image.h"
#include "controls/letternames.h"
#include "controls/notificationline.h"
#include "controls/paintbox.h"
#include "controls/panel.h"
#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/letterboard.h"

#include <QShortcut>

namespace {

QString art(const QString &name)
{
    return QStringLiteral(":/art/%1.argb").arg(name);
}

} // namespace

TImage *TForm1::addImage(QWidget *parent, const QString &name, const QString &picture, QRect area)
{
    auto *image = new TImage(parent);
    image->setObjectName(name);
    // The pictures have the size of their controls; the rectangle holds even
    // where a picture could not be read, so the layout never shifts.
    image->setGeometry(area);
    if (!picture.isEmpty())
        image->setPicture(layoutPicture(picture, image->devicePixelRatioF()));
    return image;
}

TPanel *TForm1::addSpeedPanel(const QString &name, int left, int tag)
{
    auto *panel = new TPanel(this);
    panel->setObjectName(name);
    panel->setGeometry(left, 54, 103, 105);
    panel->setColor(bgr::brown);
    panel->BevelOuter = TPanel::Bevel::Raised;
    panel->BevelInner = TPanel::Bevel::Lowered;
    panel->BevelWidth = 1;
    panel->Tag = tag;
    panel->setPressable(true);
    panel->setCheckable(true);
    connect(panel, &TPanel::clicked, this, [this, panel] { PanelEscargotClick(panel); });
    return panel;
}

void TForm1::createControls()
{
    const auto pressable = [this](TImage *image, void (TForm1::*release)(TImage *)) {
        image->setPressable(true);
        connect(image, &TImage::mousePressed, this, [this, image] { _192MouseDown(image); });
        connect(image, &TImage::mouseReleased, this,
                [this, image, release] { (this->*release)(image); });
    };

    BoutonFermer = addImage(this, "BoutonFermer", art(QStringLiteral("fermer")), {596, 10, 19, 19});
    BoutonFermer->setToolTip(withKey(tr("Fermer"), BoardAction::Close));
    BoutonFermer->setCursor(Qt::ArrowCursor);
    BoutonFermer->setPressable(true);
    connect(BoutonFermer, &TImage::clicked, this, &TForm1::BoutonFermerClick);

    BoutonReduire =
        addImage(this, "BoutonReduire", art(QStringLiteral("reduire")), {573, 10, 19, 19});
    BoutonReduire->setToolTip(withKey(tr("Réduire"), BoardAction::Minimise));
    BoutonReduire->setCursor(Qt::ArrowCursor);
    BoutonReduire->setPressable(true);
    connect(BoutonReduire, &TImage::clicked, this, &TForm1::BoutonReduireClick);

    for (std::size_t i = 0; i < letterImages.size(); ++i) {
        const int code = alphabet::capitals[i];
        const LetterImage &letter = letterImages[i];
        TImage *image = addImage(this, QStringLiteral("_%1").arg(code),
                                 art(QStringLiteral("disc_%1").arg(code)),
                                 {letter.left, letter.top, letterImageWidth, letterImageHeight});
        pressable(image, &TForm1::_192MouseUp);
        const QChar capital = cp1251::toUnicode(quint8(code));
        image->setToolTip(tr("Lettre %1 (touche %1)").arg(capital));
        image->setAccessibleName(tr("Lettre %1").arg(letternames::spoken(quint8(code))));
        image->setAccessibleDescription(
            tr("Tracer %1 puis %2 (touche %1)")
                .arg(capital, cp1251::toUnicode(alphabet::smallOf(quint8(code)))));
    }

    // Framed like the word board: a sunken window edge round the bevels, so
    // the board fills the panel's inner area exactly.
    Panel1 = new TPanel(this);
    Panel1->SunkenEdge = true;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(223, 162, 185, 155);
    Panel1->setColor(bgr::letterBoard);
    Panel1->BevelOuter = TPanel::Bevel::Raised;
    Panel1->BevelInner = TPanel::Bevel::Lowered;
    Panel1->BevelWidth = 2;

    PaintBox1 = new TPaintBox(bgr::letterBoard, Panel1);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(Panel1->frameThickness(), Panel1->frameThickness(), letterboard::width,
                           letterboard::height);
    PaintBox1->setBaseline(letterboard::baselineY, letterboard::baselineLeft,
                           letterboard::baselineRight);
    PaintBox1->OnPaint = [this] { PaintBox1Paint(); };

    PanelEscargot = addSpeedPanel("PanelEscargot", 158, 10);
    addImage(PanelEscargot, "Escargot", art(QStringLiteral("escargot")), {22, 18, 59, 70})
        ->setInert(true);
    PanelPlume = addSpeedPanel("PanelPlume", 264, 1);
    PanelPlume->setColor(bgr::yellow);
    PanelPlume->setChecked(true);
    addImage(PanelPlume, "Plume", art(QStringLiteral("plume")), {37, 3, 29, 100})->setInert(true);
    PanelFusee = addSpeedPanel("PanelFusee", 370, 0);
    addImage(PanelFusee, "Fusee", art(QStringLiteral("fusee")), {20, 14, 63, 78})->setInert(true);

    EntendreFemme =
        addImage(this, "EntendreFemme", art(QStringLiteral("femme")), {62, 230, 60, 40});
    EntendreFemme->setToolTip(withKey(tr("Prononciation"), BoardAction::VoiceWoman));
    pressable(EntendreFemme, &TForm1::EntendreFemmeMouseUp);
    EntendreHomme =
        addImage(this, "EntendreHomme", art(QStringLiteral("homme")), {484, 230, 60, 40});
    EntendreHomme->setToolTip(withKey(tr("Prononciation"), BoardAction::VoiceMan));
    pressable(EntendreHomme, &TForm1::EntendreHommeMouseUp);

    PanelInfo = new TPanel(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setGeometry(159, 0, 319, 177);
    PanelInfo->UsesButtonFace = true;
    PanelInfo->BevelOuter = TPanel::Bevel::Raised;
    PanelInfo->BevelInner = TPanel::Bevel::Lowered;
    PanelInfo->BevelWidth = 3;
    PanelInfo->hide();
    Info = addImage(PanelInfo, "Info", art(QStringLiteral("info")), {99, 10, 121, 41});
    ImageInfo = addImage(PanelInfo, "ImageInfo", QString(), {6, 56, 309, 115});
    ImageInfo->setOpaqueCentred(true);

    Stop = addImage(this, "Stop", art(QStringLiteral("stop")), {298, 322, 36, 36});
    pressable(Stop, &TForm1::StopMouseUp);
    Stop->setToolTip(withKey(tr("Arrêter le tracé"), BoardAction::Stop));
    ImageMot = addImage(this, "ImageMot", art(QStringLiteral("mot")), {286, 10, 60, 40});
    ImageMot->setToolTip(withKey(tr("Mot entier"), BoardAction::WordSheet));
    pressable(ImageMot, &TForm1::ImageMotMouseUp);
    ImageCahier = addImage(this, "ImageCahier", art(QStringLiteral("cahier")), {20, 10, 56, 40});
    ImageCahier->setToolTip(tr("S'exercer à écrire"));
    ImageCahier->setAccessibleName(tr("S'exercer à écrire (F2)"));
    pressable(ImageCahier, &TForm1::ImageCahierMouseUp);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this,
            &TForm1::openCopybook);
    BoutonCacher =
        addImage(PanelInfo, "BoutonCacher", art(QStringLiteral("fermer")), {290, 8, 19, 19});
    BoutonCacher->setToolTip(withKey(tr("Fermer"), BoardAction::HideNote));
    BoutonCacher->setCursor(Qt::ArrowCursor);
    pressable(BoutonCacher, &TForm1::BoutonCacherMouseUp);

    ImageBrizel = addImage(this, "ImageBrizel", art(QStringLiteral("brizel")), {20, 62, 117, 100});
    ImageBrizel->hide();
    ImageBrizel->setPressable(true);
    connect(ImageBrizel, &TImage::clicked, this, &TForm1::ImageBrizelClick);

    PanelEscargot->setToolTip(withKey(tr("Vitesse lente"), BoardAction::SpeedSlow));
    PanelPlume->setToolTip(withKey(tr("Vitesse normale"), BoardAction::SpeedNormal));
    PanelFusee->setToolTip(withKey(tr("Vitesse rapide"), BoardAction::SpeedFast));

    // What a screen reader says of each control: its name, then what it does and its key.
    const auto describe = [](QWidget *widget, const QString &name, const QString &description,
                             BoardAction action = BoardAction::None) {
        widget->setAccessibleName(name);
        widget->setAccessibleDescription(
            action == BoardAction::None ? description : withKey(description, action));
    };
    describe(BoutonFermer, tr("Fermer"), tr("Quitter Velisk"), BoardAction::Close);
    describe(BoutonReduire, tr("Réduire"), tr("Réduire la fenêtre"), BoardAction::Minimise);
    describe(PanelEscargot, tr("Vitesse : escargot, lente"),
             tr("Une pause de 10 millisecondes après chaque point"), BoardAction::SpeedSlow);
    describe(PanelPlume, tr("Vitesse : plume, normale"),
             tr("Une pause d'une milliseconde après chaque point"), BoardAction::SpeedNormal);
    describe(PanelFusee, tr("Vitesse : fusée, rapide"), tr("Aucune pause entre les points"),
             BoardAction::SpeedFast);
    describe(EntendreFemme, tr("Entendre la voix de femme"),
             tr("Le nom russe de la lettre choisie"), BoardAction::VoiceWoman);
    describe(EntendreHomme, tr("Entendre la voix d'homme"), tr("Le nom russe de la lettre choisie"),
             BoardAction::VoiceMan);
    describe(Stop, tr("Arrêter le tracé"), tr("La lettre s'arrête avant son point suivant"),
             BoardAction::Stop);
    describe(ImageMot, tr("Mot entier"), tr("Ouvrir la feuille où écrire un mot"),
             BoardAction::WordSheet);
    describe(BoutonCacher, tr("Masquer la note"), tr("Fermer la note sur la lettre"),
             BoardAction::HideNote);
    describe(ImageBrizel, tr("Crédits"), tr("Masquer les crédits"));
    describe(PaintBox1, tr("Tableau"), tr("Aucune lettre tracée"));
    describe(PanelInfo, tr("Note sur la lettre"), QString());
    describe(Info, tr("Info"), QString());
    describe(ImageInfo, tr("Note sur la lettre"),
             tr("La lettre imprimée et cursive, son nom et sa prononciation"));
    for (const auto &[name, spoken] :
         {std::pair{"Escargot", tr("Escargot")}, {"Plume", tr("Plume")}, {"Fusee", tr("Fusée")}})
        findChild<TImage *>(QLatin1String(name))->setAccessibleName(spoken);

    // In the top-left corner that the window's rounded shape leaves out:
    // nothing of it can be seen, or take the mouse.
    Annonces = new NotificationLine(this);
    Annonces->setObjectName(QStringLiteral("Annonces"));
    Annonces->setGeometry(0, 0, 1, 1);

    // Tab goes from the top of the window down, as the eye does, and to the
    // two small marks at the top right last.
    QList<QWidget *> tabOrder = {ImageMot,      PanelEscargot, PanelPlume, PanelFusee,
                                 EntendreFemme, EntendreHomme, Stop};
    for (const quint8 code : alphabet::capitals)
        tabOrder.append(findChild<TImage *>(QStringLiteral("_%1").arg(code)));
    tabOrder << BoutonCacher << ImageBrizel << BoutonReduire << BoutonFermer;
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Panels lie above the window's images, each above the one made before it.
    for (TPanel *panel : {Panel1, PanelEscargot, PanelPlume, PanelFusee, PanelInfo})
        panel->raise();
}
