// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandmessages.h"

#include <QCoreApplication>

namespace {

class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// A text echoed in a message is cut here, so a long one does not fill the console.
constexpr qsizetype longestEcho = 40;

} // namespace

namespace commandline {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int fail(const QString &message)
{
    print(stderr, CommandLine::tr("velisk : %1\nEssayez « velisk --help ».\n").arg(message));
    return badArguments;
}

QString echoed(const QString &text)
{
    if (text.size() <= longestEcho)
        return text;
    const qsizetype cut =
        text.at(longestEcho - 1).isHighSurrogate() ? longestEcho - 1 : longestEcho;
    return text.left(cut) + QStringLiteral("…");
}

} // namespace commandline
