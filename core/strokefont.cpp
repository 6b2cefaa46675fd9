// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/strokefont.h"

#include "core/boundedread.h"
#include "core/errors.h"

StrokeFont::StrokeFont(QList<QByteArray> lines)
    : lines_(std::make_shared<const QList<QByteArray>>(std::move(lines)))
{
}

StrokeFont StrokeFont::fromBytes(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);

    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.sliced(start, i - start).toByteArray());
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.sliced(start).toByteArray());
    return StrokeFont(std::move(lines));
}

StrokeFont StrokeFont::load(const QString &path)
{
    // A file far larger than any font is no font, and reading it whole could
    // take all the memory there is.
    const auto bytes = readBounded(path);
    if (!bytes)
        throw FileOpenError(path);
    return fromBytes(*bytes);
}

const QByteArray &StrokeFont::line(qsizetype index) const
{
    if (index < 0 || index >= lineCount())
        throw ListIndexError(index);
    return (*lines_)[index];
}

std::optional<qsizetype> StrokeFont::find(quint8 code) const
{
    const char marker[3] = {'`', char(code), '`'};
    const QByteArrayView wanted(marker, 3);
    for (qsizetype i = 2; i <= lineCount() - 2; ++i) {
        if ((*lines_)[i] == wanted)
            return i;
    }
    return std::nullopt;
}

bool operator==(const StrokeFont &a, const StrokeFont &b)
{
    if (a.lines_ == b.lines_)
        return true;
    if (a.lineCount() != b.lineCount())
        return false;
    return a.lineCount() == 0 || *a.lines_ == *b.lines_;
}
