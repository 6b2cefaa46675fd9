// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The voices' files as the generator and the voice data test read them: a
// RIFF WAVE of 16-bit PCM, and the median pitch of its voiced part.
#include "core/boundedread.h"
#include "core/wavefile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace voices {

struct Wave
{
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
    QList<qint16> samples;
};

// Reads a RIFF WAVE file of 16-bit PCM, as the player's check reads it.
inline std::optional<Wave> readWave(const QString &path)
{
    const auto bytes = readBounded(path);
    if (!bytes)
        return std::nullopt;
    const auto parsed = wavefile::parse(*bytes);
    if (!parsed || parsed->format.tag != wavefile::pcm || parsed->format.bits != 16)
        return std::nullopt;
    Wave wave{parsed->format.channels, parsed->format.rate, parsed->format.bits, {}};
    const QByteArrayView data = parsed->data;
    wave.samples.reserve(data.size() / 2);
    for (qsizetype i = 0; i + 1 < data.size(); i += 2)
        wave.samples << qFromLittleEndian<qint16>(data.data() + i);
    if (wave.samples.isEmpty())
        return std::nullopt;
    return wave;
}

// The pitch in hertz of each voiced frame of a take, from 40 ms frames 10 ms
// apart, in order: each
// loud frame's period is the first lag (60 to 400 Hz) where the normalised
// difference of the frame with itself shifted dips under 0.15 (the YIN
// method, which does not mistake a strong harmonic for the pitch), or else
// the deepest dip if it is under 0.4; frames with neither are unvoiced.
inline QList<double> framePitches(const Wave &wave)
{
    const int frame = int(wave.rate * 4 / 100), hop = int(wave.rate / 100);
    const int shortest = int(wave.rate / 400), longest = int(wave.rate / 60);
    double loudest = 0;
    for (qint16 s : wave.samples)
        loudest = std::max(loudest, std::abs(double(s)));
    QList<double> pitches;
    for (qsizetype at = 0; at + frame + longest < wave.samples.size(); at += hop) {
        double energy = 0;
        for (int i = 0; i < frame; ++i)
            energy += double(wave.samples[at + i]) * wave.samples[at + i];
        if (std::sqrt(energy / frame) < loudest * 0.1)
            continue;
        QList<double> normalised{1};
        double running = 0;
        for (int lag = 1; lag <= longest; ++lag) {
            double difference = 0;
            for (int i = 0; i < frame; ++i) {
                const double d = double(wave.samples[at + i]) - wave.samples[at + i + lag];
                difference += d * d;
            }
            running += difference;
            normalised << (running > 0 ? difference * lag / running : 1);
        }
        int period = 0;
        for (int lag = shortest; lag < longest && !period; ++lag)
            if (normalised[lag] < 0.15) {
                while (lag + 1 < longest && normalised[lag + 1] < normalised[lag])
                    ++lag;
                period = lag;
            }
        // No clear dip: the deepest one, if the frame is voiced at all.
        if (!period) {
            const auto deepest = std::min_element(normalised.begin() + shortest, normalised.end());
            if (*deepest < 0.4)
                period = int(deepest - normalised.begin());
        }
        if (period)
            pitches << double(wave.rate) / period;
    }
    return pitches;
}

// The median of the voiced frames' pitches, none for fewer than 3 of them.
inline std::optional<double> medianPitch(const Wave &wave)
{
    QList<double> pitches = framePitches(wave);
    if (pitches.size() < 3)
        return std::nullopt;
    std::sort(pitches.begin(), pitches.end());
    return pitches[pitches.size() / 2];
}

} // namespace voices
