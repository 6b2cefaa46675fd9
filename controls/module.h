// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace moduledetail {
using Untyped = void (*)();
Untyped resolve(const QString &module, const char *symbol, QString &error);
} // namespace moduledetail

// Where a module stands in a program's directory, which ends with its separator.
inline QString moduleIn(const QString &programDirectory, const char *fileName)
{
    return programDirectory + QLatin1String(fileName);
}

// A function that a module beside the program exports, the module loaded at
// the first call; null when the module or the function is not there, with
// the reason in error. A module once loaded stays: what it made lives in it.
template <typename Function>
Function *moduleFunction(const QString &module, const char *symbol, QString &error)
{
    return reinterpret_cast<Function *>(moduledetail::resolve(module, symbol, error));
}
