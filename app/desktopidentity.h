// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The name of the installed menu entry (without ".desktop"), of the icon and
// of the AppStream component: one name, so the desktop ties them together.
inline QString desktopId()
{
    return QStringLiteral("org.velisk.Velisk");
}

// Tells the desktop which menu entry the windows belong to (Wayland and the
// task bars find the icon and the name through it). Call once, after the
// application object is made.
void applyDesktopIdentity();

// Gives every window of the application the program's icon, those shown and
// those to come. On X each window then sends every size to the server (twice
// as it is created), so the main window gets it once it has been painted.
void applyWindowIcon();
