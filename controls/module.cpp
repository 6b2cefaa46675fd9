// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/module.h"

#include <QLibrary>

moduledetail::Untyped moduledetail::resolve(const QString &module, const char *symbol,
                                            QString &error)
{
    QLibrary library(module);
    const auto function = library.resolve(symbol);
    if (!function)
        error = library.errorString();
    return function;
}
