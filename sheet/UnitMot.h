// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDialog>

class KeyboardFocus;
class NotificationLine;
class QLabel;
struct Session;
class TImage;
class TPaintBox;
class TPanel;
class TSpeedButton;
class WordField;

// The word sheet: a typed word written in joined-up cursive, with an on-screen
// Russian keyboard. It has no fonts and no tracing state of its own: it uses
// the session's, which the main window is.
class TFicheMot : public QDialog
{
    Q_OBJECT

public:
    explicit TFicheMot(Session &session, QWidget *parent = nullptr);

    QByteArray Mot;
    quint8 Lettre = 0;
    qint32 PosX = 0;
    qint32 Largeur = 0;
    quint32 Touche = 0;

    void ButtonOkClick();
    void RichEditMotKeyPress(char &key);
    void ButtonFinClick();
    void FormCreate();
    void SpeedButton2Click();
    void Bouton14Click(TSpeedButton *sender);
    void BoutonShiftClick();
    void FormClose();
    void PaintBox1Paint();

    // A close asked for while a word is being composed waits for the outermost
    // composition to return: the sheet never goes away under one.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void compose();
    void TracerLettreMot(qint32 x, quint8 code);
    void AllumerShift(TSpeedButton *key);
    void EteindreShift(TSpeedButton *key);
    void createKeyboard();
    void placeBoard();
    void showLatinHint();
    // What a key typed, said to screen readers: the letter with its case.
    void announceKey(const TSpeedButton &key);

    Session &session_;
    TPanel *Panel1 = nullptr;
    WordField *RichEditMot = nullptr;
    TSpeedButton *SpeedButton1 = nullptr;
    TPanel *Panel5 = nullptr;
    TImage *Image1 = nullptr;
    TSpeedButton *ButtonAnimation = nullptr;
    TSpeedButton *SpeedButton2 = nullptr;
    TPanel *Panel3 = nullptr;
    TPaintBox *PaintBox1 = nullptr;
    TSpeedButton *BoutonShift = nullptr;
    TSpeedButton *BoutonShiftDroit = nullptr;

    NotificationLine *Annonces = nullptr; // what the learner does, said to screen readers
    KeyboardFocus *keysFocus_ = nullptr;
    QLabel *latinHint_ = nullptr; // how to type Cyrillic, told once a run
    bool latinHintGiven_ = false;
    int compositions_ = 0;
    bool closePending_ = false;
    int closeResult_ = Rejected;
};

extern TFicheMot *FicheMot;
