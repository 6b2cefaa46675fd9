// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/singleinstance.h"
#include "controls/title.h"
#include "board/Unit1.h"
#include "sheet/UnitMot.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

namespace {

void tellFontsMissing()
{
    QMessageBox box(
        QMessageBox::NoIcon, applicationTitle(),
        QStringLiteral("Un fichier important (polices) est absent. Programme interrompu."),
        QMessageBox::Ok);
    box.exec();
}

void bringToFront(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    SingleInstance instance(applicationTitle());
    if (!instance.becomeRunningInstance()) {
        instance.askRunningInstanceToShow();
        return 0;
    }

    std::unique_ptr<TForm1> mainWindow;
    try {
        mainWindow = std::make_unique<TForm1>();
    } catch (const MissingFontsError &) {
        tellFontsMissing();
        return 1;
    }
    Form1 = mainWindow.get();

    // Declared after the main window so that it is destroyed first.
    auto sheet = std::make_unique<TFicheMot>();
    FicheMot = sheet.get();

    QObject::connect(&instance, &SingleInstance::showRequested, Form1,
                     [] { bringToFront(*Form1); });

    Form1->show();
    const int exitCode = application.exec();
    FicheMot = nullptr;
    sheet.reset();
    Form1 = nullptr;
    return exitCode;
}
