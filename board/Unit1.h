// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/boardkeys.h"
#include "core/session.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class NotificationLine;
class SoundPlayer;
class TImage;
class TPaintBox;
class TPanel;

// Raised while the main window is created when a font file is missing: the
// program then tells the learner and ends with exit code 1.
class MissingFontsError
{
};

// The main window: the letter board. It is the session, with the font set
// and the tracing state, for the whole run; the word sheet and the copybook
// are handed it by the start-up, which also sets what opens them.
class TForm1 : public QWidget, public Session
{
    Q_OBJECT

public:
    // directory: where the fonts and notes are, ending with its separator.
    explicit TForm1(const QString &directory = programDirectory(), QWidget *parent = nullptr);
    ~TForm1() override;

    static QString programDirectory();

    // Where the voices go; tests put a recorder in.
    void useSoundPlayer(std::unique_ptr<SoundPlayer> player);
    SoundPlayer *soundPlayer() const { return Sons.get(); }

    // What the word image (F7) and the copybook picture (F2) open; nothing
    // until the start-up sets them.
    std::function<void()> OnWordSheet;
    std::function<void()> OnCopybook;

    QByteArray CodeLettre;
    QByteArray SonFemme;
    QByteArray SonHomme;
    QString Repertoire;

protected:
    // However the window is closed (the close image, the window manager), a
    // tracing in progress stops at its next dot, so the program ends at once.
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    TImage *addImage(QWidget *parent, const QString &name, const QString &picture, QRect area);
    TPanel *addSpeedPanel(const QString &name, int left, int tag);
    // A control's tooltip with the key that does its action.
    static QString withKey(const QString &tip, BoardAction action);

    void FormCreate();
    void BoutonFermerClick();
    void BoutonReduireClick();
    void _192MouseDown(TImage *sender);
    void _192MouseUp(TImage *sender);
    void PaintBox1Paint();
    void PanelEscargotClick(TPanel *sender);
    void EntendreFemmeMouseUp(TImage *sender);
    void EntendreHommeMouseUp(TImage *sender);
    void StopMouseUp(TImage *sender);
    void ImageMotMouseUp(TImage *sender);
    void ImageCahierMouseUp(TImage *sender);
    void openCopybook();
    void BoutonCacherMouseUp(TImage *sender);
    void FormMouseDown(Qt::MouseButtons buttons);
    void ImageBrizelClick();

    void TracerLettre(int decalageX, quint8 code);
    void RelacherImage(TImage *image);
    void soundsAndNote();
    // What a screen reader is told once a letter's tracing ends or stops,
    // with the note, when one is shown.
    void tellTracingEnd(bool stopped);

    TImage *BoutonFermer = nullptr;
    TImage *BoutonReduire = nullptr;
    TPanel *Panel1 = nullptr;
    TPaintBox *PaintBox1 = nullptr;
    TPanel *PanelEscargot = nullptr;
    TPanel *PanelPlume = nullptr;
    TPanel *PanelFusee = nullptr;
    TImage *EntendreFemme = nullptr;
    TImage *EntendreHomme = nullptr;
    TPanel *PanelInfo = nullptr;
    TImage *Info = nullptr;
    TImage *ImageInfo = nullptr;
    TImage *Stop = nullptr;
    TImage *ImageMot = nullptr;
    TImage *ImageCahier = nullptr;
    TImage *BoutonCacher = nullptr;
    TImage *ImageBrizel = nullptr;
    // What the learner does, said to screen readers; nothing on the screen.
    NotificationLine *Annonces = nullptr;

    std::unique_ptr<SoundPlayer> Sons;
    QSet<const TImage *> sunk_; // pressed images, moved 2 px down and right
};

extern TForm1 *Form1;
