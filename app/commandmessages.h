// SPDX-License-Identifier: GPL-3.0-or-later
// What the command-line modes (--copybook, --report) say on the console, the
// same way for both.
#pragma once

#include <QString>

#include <cstdio>

namespace commandline {

// Exit code for a wrong argument; fail() returns it.
constexpr int badArguments = 2;

void print(std::FILE *stream, const QString &text);
// The message on the error stream, with the hint to --help.
int fail(const QString &message);
// A text as a message shows it: whole up to 40 characters, else its start and « … ».
QString echoed(const QString &text);

} // namespace commandline
