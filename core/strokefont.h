// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The lines of one stroke font file, as 8-bit strings indexed from 0.
// Lines never change once read, so copies share them: making a font current
// costs the same whatever its size, and the copy is still a font of its own.
class StrokeFont
{
public:
    StrokeFont() = default;

    // Cuts bytes into lines: a line ends at CR LF, a lone CR or a lone LF; the
    // last line needs no end and an end at the very end adds no empty line;
    // a NUL byte ends the text. Bytes are not decoded.
    static StrokeFont fromBytes(QByteArrayView bytes);

    // Throws FileOpenError when the file cannot be read or holds more than
    // largestDataFile bytes.
    static StrokeFont load(const QString &path);

    qsizetype lineCount() const { return lines_ ? lines_->size() : 0; }

    // Throws ListIndexError for an index outside the font.
    const QByteArray &line(qsizetype index) const;

    // The index of the marker line (backquote, code, backquote) of a letter,
    // searched from line 2 up to the last line but one; the first match wins.
    std::optional<qsizetype> find(quint8 code) const;

    friend bool operator==(const StrokeFont &a, const StrokeFont &b);

private:
    explicit StrokeFont(QList<QByteArray> lines);

    std::shared_ptr<const QList<QByteArray>> lines_;
};
