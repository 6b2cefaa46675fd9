// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopidentity.h"

#include <QGuiApplication>
#include <QIcon>

void applyDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(desktopId());
    // Every size drawn, so no window system is left to scale one itself.
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(desktopId()),
                     QSize(size, size));
    }
    QGuiApplication::setWindowIcon(icon);
}
