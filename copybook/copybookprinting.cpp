// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/copybookprinting.h"

#include "controls/module.h"
#include "copybook/pageprinter.h"

#include "copybook/pagesize.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/strokes.h"
#include "core/wholefile.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>

namespace {

class CopybookPrinting
{
    Q_DECLARE_TR_FUNCTIONS(CopybookPrinting)
};

} // namespace

QList<PageModel> copybookPageModels(const FontFiles &fonts, quint8 letter, const QString &word)
{
    if (!word.trimmed().isEmpty()) {
        if (!cp1251::fromUnicode(word))
            return {};
        return textPageModels(fonts, {word});
    }
    return letterPageModels(fonts, letter, paperFor(QLocale::system()));
}

QComboBox *pageSizeChooser(QWidget *window)
{
    auto *chooser = new QComboBox(window);
    chooser->setObjectName(QStringLiteral("TaillePages"));
    for (int mm : pageXHeights)
        chooser->addItem(CopybookPrinting::tr("%1 mm").arg(mm), mm);
    chooser->setAccessibleName(
        CopybookPrinting::tr("Hauteur des minuscules sur les pages imprimées"));
    chooser->setToolTip(
        CopybookPrinting::tr("Hauteur des minuscules sur les pages imprimées (Ctrl+T)"));
    // Typing on the page chooses letters: the chooser never takes the keys.
    chooser->setFocusPolicy(Qt::NoFocus);
    auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), window);
    key->setObjectName(QStringLiteral("Touche_TaillePages"));
    QObject::connect(key, &QShortcut::activated, chooser, [chooser] {
        chooser->setCurrentIndex((chooser->currentIndex() + 1) % chooser->count());
    });
    return chooser;
}

PageOptions chosenPageOptions(const QComboBox &chooser)
{
    PageOptions options;
    options.xHeightMm = chooser.currentData().toInt();
    return options;
}

void keepQtSettingsUnwritten()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

void printCopybook(QWidget *parent, const FontFiles &fonts, const QList<PageModel> &models,
                   const PageOptions &options, const QString &printModule)
{
    if (models.isEmpty())
        return;
    keepQtSettingsUnwritten(); // the print dialog's file chooser too
    QString error;
    auto *printWithDialog =
        moduleFunction<PrintWithDialog>(printModule, printWithDialogSymbol, error);
    if (!printWithDialog)
        throw VeliskError(CopybookPrinting::tr("Impossible d'imprimer : le module d'impression "
                                               "%1 ne se charge pas : %2.")
                              .arg(QDir::toNativeSeparators(printModule), error));
    PrintJob job;
    job.dialogTitle = CopybookPrinting::tr("Imprimer des pages de cahier");
    job.documentName = CopybookPrinting::tr("Cahier - %1").arg(models.first().text);
    job.paper = paperFor(QLocale::system());
    job.paint = [&](QPagedPaintDevice &printer) {
        return paintCopybookPages(printer, models, copybookRuling(fonts.sans), options);
    };
    if (printWithDialog(parent, job) == PrintOutcome::Failed)
        throw VeliskError(CopybookPrinting::tr("Impossible d'imprimer les pages de cahier."));
}

void saveCopybookPdf(QWidget *parent, const FontFiles &fonts, const QList<PageModel> &models,
                     const PageOptions &options)
{
    if (models.isEmpty())
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(folder).filePath(CopybookPrinting::tr("Cahier %1.pdf")
                                  .arg(models.first().text == models.last().text
                                           ? models.first().text
                                           : models.first().text + models.last().text));
    // Qt's own dialog, in French. Its destructor keeps the folders visited
    // through QSettings in ~/.config/QtProject.conf whatever its options; Velisk
    // keeps nothing there, so Qt's settings are pointed at a folder that
    // cannot be made.
    keepQtSettingsUnwritten();
    QString path = QFileDialog::getSaveFileName(parent, CopybookPrinting::tr("Enregistrer en PDF"),
                                                suggested, CopybookPrinting::tr("PDF (*.pdf)"),
                                                nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // The whole document first, then the file: an earlier one of that name
    // is replaced only once every byte is on the disk.
    QByteArray document;
    QBuffer buffer(&document);
    if (!buffer.open(QIODevice::WriteOnly) ||
        !writeCopybookPdf(buffer, paperFor(QLocale::system()), models, copybookRuling(fonts.sans),
                          options))
        throw VeliskError(CopybookPrinting::tr("Impossible d'écrire le fichier %1 : les pages "
                                               "n'ont pas pu être dessinées.")
                              .arg(QDir::toNativeSeparators(path)));
    if (const WriteFailure failure = writeWholeFile(path, document))
        throw VeliskError(CopybookPrinting::tr("Impossible d'écrire le fichier %1 : %2.")
                              .arg(QDir::toNativeSeparators(path), reasonOf(failure)));
}
