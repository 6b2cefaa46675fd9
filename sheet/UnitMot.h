#pragma once

#include <QByteArray>
#include <QDialog>

// The word sheet: a typed word written in joined-up cursive.
class TFicheMot : public QDialog
{
    Q_OBJECT

public:
    explicit TFicheMot(QWidget *parent = nullptr);

    QByteArray Mot;
    quint8 Lettre = 0;
    qint32 PosX = 0;
    qint32 Largeur = 0;
    quint32 Touche = 0;
};

extern TFicheMot *FicheMot;
