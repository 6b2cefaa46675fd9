// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheetnames.h"

#include "controls/letternames.h"
#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/keys.h"
#include "sheet/UnitMot.h"

#include <QCoreApplication>
#include <QWidget>

namespace sheetnames {

namespace {

void describe(QWidget &widget, const QString &name, const QString &description)
{
    widget.setAccessibleName(name);
    widget.setAccessibleDescription(description);
}

} // namespace

void describeKey(QWidget &key, const KeyDefinition &definition)
{
    const QByteArrayView name(definition.name);
    if (name == "BoutonShift" || name == "BoutonShiftDroit") {
        describe(
            key,
            name == "BoutonShift" ? QCoreApplication::translate("TFicheMot", "Majuscule gauche")
                                  : QCoreApplication::translate("TFicheMot", "Majuscule droite"),
            QCoreApplication::translate(
                "TFicheMot", "Tenir ou relâcher Majuscule : les lettres sortent en capitales"));
        return;
    }
    if (name == "BoutonCaps") {
        describe(key, QCoreApplication::translate("TFicheMot", "Verrouillage des majuscules"),
                 QString());
        return;
    }
    switch (definition.tag) {
    case 8:
        describe(key, QCoreApplication::translate("TFicheMot", "Retour arrière"),
                 QCoreApplication::translate("TFicheMot", "Effacer le caractère avant le curseur"));
        return;
    case 9:
        describe(key, QCoreApplication::translate("TFicheMot", "Tabulation"), QString());
        return;
    case 13:
        describe(key, QCoreApplication::translate("TFicheMot", "Entrée"), QString());
        return;
    case 32:
        describe(key, QCoreApplication::translate("TFicheMot", "Espace"),
                 QCoreApplication::translate("TFicheMot", "Taper une espace"));
        return;
    default:
        break;
    }
    const auto code = quint8(definition.caption[0]);
    const QString shown = cp1251::toUnicode(code);
    if (alphabet::isSmall(code)) {
        describe(
            key,
            QCoreApplication::translate("TFicheMot", "Touche %1").arg(letternames::spoken(code)),
            QCoreApplication::translate("TFicheMot", "Taper %1, ou %2 avec Majuscule")
                .arg(shown, cp1251::toUnicode(alphabet::capitalOf(code))));
        return;
    }
    describe(key, QCoreApplication::translate("TFicheMot", "Touche %1").arg(shown), QString());
}

void describeSheet(TFicheMot &sheet)
{
    const auto child = [&sheet](const char *name) {
        return sheet.findChild<QWidget *>(QLatin1String(name));
    };
    describe(*child("RichEditMot"), QCoreApplication::translate("TFicheMot", "Mot à écrire"),
             QCoreApplication::translate(
                 "TFicheMot", "Un mot russe de 26 caractères au plus ; Entrée l'écrit en cursive"));
    describe(*child("SpeedButton1"), QCoreApplication::translate("TFicheMot", "FIN"),
             QCoreApplication::translate("TFicheMot", "Arrêter l'écriture et fermer la feuille"));
    describe(*child("ButtonAnimation"),
             QCoreApplication::translate("TFicheMot", "Lancer l'animation"),
             QCoreApplication::translate("TFicheMot", "Écrire le mot en cursive (Entrée)"));
    describe(*child("SpeedButton2"),
             QCoreApplication::translate("TFicheMot", "Arrêter l'animation"),
             QCoreApplication::translate("TFicheMot", "Arrêter l'écriture du mot (F8)"));
    describe(*child("PaintBox1"), QCoreApplication::translate("TFicheMot", "Tableau du mot"),
             QCoreApplication::translate("TFicheMot", "Aucun mot écrit"));
}

void describeWord(QWidget &board, const QByteArray &word)
{
    board.setAccessibleDescription(QCoreApplication::translate("TFicheMot", "Tracé du mot %1 : %2")
                                       .arg(cp1251::toUnicode(word), letternames::spelled(word)));
}

} // namespace sheetnames
