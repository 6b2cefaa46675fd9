#pragma once

#include "fonts/strokefont.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class TPaintBox;

// Raised while the main window is created when a font file is missing: the
// program then tells the learner and ends with exit code 1.
class MissingFontsError
{
};

// The main window: the letter board. It owns the font set and the tracing
// state for the whole run; the word sheet uses both through Form1.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // directory: where the fonts and notes are, ending with its separator.
    explicit TForm1(const QString &directory = programDirectory(), QWidget *parent = nullptr);
    ~TForm1() override;

    static QString programDirectory();

    QByteArray CodeLettre;
    QByteArray SonFemme;
    QByteArray SonHomme;
    QString Repertoire;
    StrokeFont PoliceSans;
    StrokeFont PoliceSans1;
    StrokeFont PoliceSans2;
    StrokeFont PoliceAvec;
    StrokeFont PoliceCourante;
    StrokeFont PolicePonctu;
    quint32 Delai = 0;
    qint32 NbPoints = 0;
    bool Arret = false;
    bool Pret = false;

private:
    void FormCreate();
    void TracerLettre(int decalageX, quint8 code);

    TPaintBox *PaintBox1 = nullptr;
};

extern TForm1 *Form1;
