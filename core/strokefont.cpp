// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/strokefont.h"

#include "core/boundedread.h"
#include "core/errors.h"

#include <algorithm>
#include <cstring>

StrokeFont::StrokeFont(QList<QByteArray> lines)
    : lines_(std::make_shared<const QList<QByteArray>>(std::move(lines)))
{
}

StrokeFont StrokeFont::fromBytes(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    // An empty view may hold a null pointer, which memchr must not be given. A text that starts
    // with NUL ends here too.
    if (bytes.isEmpty())
        return StrokeFont(QList<QByteArray>());

    // Line ends are looked for with memchr, a font's few hundred kilobytes
    // being read at every start.
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    const auto nextOf = [end](const char *from, char c) {
        const void *found = std::memchr(from, c, size_t(end - from));
        return found ? static_cast<const char *>(found) : end;
    };
    QList<QByteArray> lines;
    const char *nextCr = nextOf(begin, '\r');
    const char *nextLf = nextOf(begin, '\n');
    for (const char *start = begin; start < end;) {
        // Each kind of end is looked for again only once start has passed the last one found, so a
        // file without CR is scanned for it once, not at every line.
        if (nextCr < start)
            nextCr = nextOf(start, '\r');
        if (nextLf < start)
            nextLf = nextOf(start, '\n');
        const char *lineEnd = std::min(nextCr, nextLf);
        lines.append(QByteArray(start, lineEnd - start));
        if (lineEnd == end)
            break;
        start = lineEnd + 1;
        // CR LF is one end but LF CR is two: a, LF, CR, b gives the lines a, empty and b.
        if (*lineEnd == '\r' && start < end && *start == '\n')
            ++start;
    }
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
    // lineCount() is 0 for a default font, so its null lines_ is refused here before it can be
    // dereferenced.
    if (index < 0 || index >= lineCount())
        throw ListIndexError(index);
    return (*lines_)[index];
}

std::optional<qsizetype> StrokeFont::find(quint8 code) const
{
    const char marker[3] = {'`', char(code), '`'};
    const QByteArrayView wanted(marker, 3);
    // The count is signed, so fewer than four lines give no pass. A match has one line after it
    // for certain; reading further ones can still throw.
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
    // A default font holds no list and an empty file holds an empty one; both are equal, and the
    // null pointer is not followed.
    return a.lineCount() == 0 || *a.lines_ == *b.lines_;
}
