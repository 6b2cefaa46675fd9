// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheetnames.h"

#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/keys.h"
#include "sheet/UnitMot.h"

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
        describe(key,
                 name == "BoutonShift" ? QStringLiteral("Majuscule gauche")
                                       : QStringLiteral("Majuscule droite"),
                 QStringLiteral("Tenir ou relâcher Majuscule : les lettres sortent en capitales"));
        return;
    }
    if (name == "BoutonCaps") {
        describe(key, QStringLiteral("Verrouillage des majuscules"), QString());
        return;
    }
    switch (definition.tag) {
    case 8:
        describe(key, QStringLiteral("Retour arrière"),
                 QStringLiteral("Effacer le caractère avant le curseur"));
        return;
    case 9:
        describe(key, QStringLiteral("Tabulation"), QString());
        return;
    case 13:
        describe(key, QStringLiteral("Entrée"), QString());
        return;
    case 32:
        describe(key, QStringLiteral("Espace"), QStringLiteral("Taper une espace"));
        return;
    default:
        break;
    }
    const auto code = quint8(definition.caption[0]);
    const QString shown = cp1251::toUnicode(code);
    if (alphabet::isSmall(code)) {
        describe(key, QStringLiteral("Touche %1").arg(shown),
                 QStringLiteral("Taper %1, ou %2 avec Majuscule")
                     .arg(shown, cp1251::toUnicode(alphabet::capitalOf(code))));
        return;
    }
    describe(key, QStringLiteral("Touche %1").arg(shown), QString());
}

void describeSheet(TFicheMot &sheet)
{
    const auto child = [&sheet](const char *name) {
        return sheet.findChild<QWidget *>(QLatin1String(name));
    };
    describe(*child("RichEditMot"), QStringLiteral("Mot à écrire"),
             QStringLiteral("Un mot russe de 26 caractères au plus ; Entrée l'écrit en cursive"));
    describe(*child("SpeedButton1"), QStringLiteral("FIN"),
             QStringLiteral("Arrêter l'écriture et fermer la feuille"));
    describe(*child("ButtonAnimation"), QStringLiteral("Lancer l'animation"),
             QStringLiteral("Écrire le mot en cursive (Entrée)"));
    describe(*child("SpeedButton2"), QStringLiteral("Arrêter l'animation"),
             QStringLiteral("Arrêter l'écriture du mot (F8)"));
    describe(*child("PaintBox1"), QStringLiteral("Tableau du mot"),
             QStringLiteral("Aucun mot écrit"));
}

void describeWord(QWidget &board, const QByteArray &word)
{
    board.setAccessibleDescription(QStringLiteral("Tracé du mot %1").arg(cp1251::toUnicode(word)));
}

} // namespace sheetnames
