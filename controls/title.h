// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The key of the single-instance rule, the main window's title and the
// caption of every message box.
inline QString applicationTitle()
{
    return QStringLiteral("_Velisk");
}
