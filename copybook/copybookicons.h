// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The copybook's own pictures (data/copybook/*.svg, built in), drawn at the
// sizes a toolbar asks for: the same on every desktop, whatever its theme.
QIcon copybookIcon(const QString &name);
