// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line run in the test's own process through the given
// file calls, its error stream kept. For tests linking the application.
#pragma once

#include "app/copybookcommand.h"

#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>
#include <optional>
#include <unistd.h>

struct CommandRun
{
    int exitCode = -1;
    QString err;
};

inline CommandRun runVelisk(const QStringList &arguments, FileCalls &calls)
{
    QByteArrayList bytes{"velisk"};
    for (const QString &argument : arguments)
        bytes.append(argument.toLocal8Bit());
    QList<char *> argv;
    for (QByteArray &argument : bytes)
        argv.append(argument.data());
    argv.append(nullptr);
    int argc = int(bytes.size());

    QTemporaryFile errors;
    if (!errors.open())
        return {};
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(errors.handle(), STDERR_FILENO);
    const std::optional<int> code =
        runCommandLine(argc, argv.data(), QStringLiteral(VELISK_BIN_DIR), calls);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    errors.seek(0);
    return {code.value_or(-1), QString::fromLocal8Bit(errors.readAll())};
}
