// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QPageSize>

// The paper a teacher of that locale has in the printer: Letter in the
// countries that use it, A4 everywhere else.
QPageSize paperFor(const QLocale &locale);
