// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class FileCalls;

// What the windows open with: the board, or the copybook over it (--practice).
enum class Opening
{
    Board,
    Copybook
};

// The program's options that open no window: --help, --version and
// --copybook, which writes printed copybook pages to a PDF file. Runs before
// the one-instance rule, so that it never reaches a running Velisk. Returns
// the exit code, or nothing when the arguments ask for the windows; opening
// then tells which.
std::optional<int> runCommandLine(int &argc, char **argv, Opening &opening);
std::optional<int> runCommandLine(int &argc, char **argv);
// The same with the stroke fonts of a folder, the PDF written through calls.
std::optional<int> runCommandLine(int &argc, char **argv, const QString &fontFolder,
                                  FileCalls &calls, Opening *opening = nullptr);
