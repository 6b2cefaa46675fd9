// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Whether a sound file is a voice the player can be given: a RIFF/WAVE file
// whose chunks all lie inside it, with a PCM or float format chunk of a usual
// shape before its data, lasting at most longestVoiceSeconds. The player's
// decoder believes the sizes it reads, so a file that lies about them must
// never reach it.
namespace wavefile {

inline constexpr int longestVoiceSeconds = 30;

struct Format
{
    quint16 tag = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
};

inline constexpr quint16 pcm = 1;

// A RIFF/WAVE file's format and its first data chunk, a view into bytes;
// none when a chunk before it runs past the file, or the format chunk is not
// of a usual shape or comes after the data.
struct Wave
{
    Format format;
    QByteArrayView data;
};
std::optional<Wave> parse(QByteArrayView bytes);

bool isPlayable(QByteArrayView bytes);

// The file read whole (at most largestDataFile bytes) and checked.
bool isPlayableFile(const QString &path);

} // namespace wavefile
