// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktopidentity.h"

#include "controls/storedpicture.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

void applyDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(desktopId());
}

void applyWindowIcon()
{
    // Every size drawn, so no window system is left to scale one itself.
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128, 256}) {
        const QImage picture = storedPicture(
            QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.argb").arg(size).arg(desktopId()));
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    QGuiApplication::setWindowIcon(icon);
}
