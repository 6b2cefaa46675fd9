// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// Whether a sound file is a voice the player can be given: a RIFF/WAVE file
// whose chunks all lie inside it, with a PCM or float format chunk of a usual
// shape before its data, lasting at most longestVoiceSeconds. The player's
// decoder believes the sizes it reads, so a file that lies about them must
// never reach it.
namespace wavefile {

inline constexpr int longestVoiceSeconds = 30;

bool isPlayable(QByteArrayView bytes);

// The file read whole (at most largestDataFile bytes) and checked.
bool isPlayableFile(const QString &path);

} // namespace wavefile
