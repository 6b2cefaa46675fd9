// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "copybook/copybookpages.h"
#include "core/fontset.h"

#include <QString>

class QComboBox;
class QWidget;

// What the copybook prints: the word of its field, or else the page of the
// letter chosen, its capital and small letter together (Ж and ж), as the CLI
// prints it.
QList<PageModel> copybookPageModels(const FontFiles &fonts, quint8 letter, const QString &word);

// The height of the small letters on paper, 8 mm first; Ctrl+T steps to the next.
QComboBox *pageSizeChooser(QWidget *window);
PageOptions chosenPageOptions(const QComboBox &chooser);

// Qt's dialogs keep their history through QSettings; Velisk writes nothing
// but its progress, so their settings go to a folder that cannot be made.
void keepQtSettingsUnwritten();

// Imprimer… : the platform's print dialog, then the pages on the printer
// chosen; printModule (pageprinter.h) gives both.
void printCopybook(QWidget *parent, const FontFiles &fonts, const QList<PageModel> &models,
                   const PageOptions &options, const QString &printModule);

// Enregistrer en PDF… : a file chosen by the teacher, then the pages written into it.
void saveCopybookPdf(QWidget *parent, const FontFiles &fonts, const QList<PageModel> &models,
                     const PageOptions &options);
