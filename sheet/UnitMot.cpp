#include "sheet/UnitMot.h"

TFicheMot *FicheMot = nullptr;

TFicheMot::TFicheMot(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FicheMot"));
    setWindowTitle(QStringLiteral("Tramon 1.0 - Velisk"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(632, 453);
}
