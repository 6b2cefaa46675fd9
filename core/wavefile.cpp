// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wavefile.h"

#include "core/boundedread.h"

#include <QtEndian>

namespace wavefile {

namespace {

// Does no bounds check: the caller must know that four bytes lie at this offset. The address need
// not be aligned.
quint32 u32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

quint16 u16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

bool isUsual(const Format &format)
{
    constexpr quint16 floating = 3;
    constexpr quint16 extensible = 0xFFFE;
    const bool tagKnown = format.tag == pcm || format.tag == floating || format.tag == extensible;
    const bool bitsKnown =
        format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
    return tagKnown && bitsKnown && format.channels >= 1 && format.channels <= 8 &&
           format.rate >= 1000 && format.rate <= 192000;
}

} // namespace

std::optional<Wave> parse(QByteArrayView bytes)
{
    const qint64 size = bytes.size();
    // The length is tested first because first() and sliced() require their range to exist.
    if (size < 12 || bytes.first(4) != "RIFF" || bytes.sliced(8, 4) != "WAVE")
        return std::nullopt;
    // The RIFF chunk may be followed by padding, never cut short.
    if (qint64(u32(bytes, 4)) + 8 > size)
        return std::nullopt;

    std::optional<Format> format;
    qint64 at = 12;
    // Each pass moves on by at least the eight header bytes, so chunks of length 0 cannot hold the
    // loop. An odd length also skips a pad byte: a body at 20 with length 3 puts the next header
    // at 24.
    while (at + 8 <= size) {
        const QByteArrayView id = bytes.sliced(at, 4);
        // Held in 64 bits so that adding a length near 4 GiB to body cannot wrap and pass the
        // check against size.
        const qint64 length = u32(bytes, at + 4);
        const qint64 body = at + 8;
        if (body + length > size)
            return std::nullopt;
        if (id == "fmt ") {
            // The bit depth is read at offset 14, so a shorter chunk would be read past its end.
            if (length < 16)
                return std::nullopt;
            format = Format{u16(bytes, body), u16(bytes, body + 2), u32(bytes, body + 4),
                            u16(bytes, body + 14)};
            if (!isUsual(*format))
                return std::nullopt;
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            return Wave{*format, bytes.sliced(body, length)};
        }
        // Chunks are word-aligned.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

bool isPlayable(QByteArrayView bytes)
{
    if (bytes.size() > largestDataFile)
        return false;
    const auto wave = parse(bytes);
    if (!wave)
        return false;
    // Never 0, as parse accepts only usual formats. At 44100 Hz, 2 channels and 16 bits it is
    // 176400, which allows 5292000 bytes of data in 30 seconds.
    const qint64 bytesPerSecond =
        qint64(wave->format.rate) * wave->format.channels * (wave->format.bits / 8);
    return !wave->data.isEmpty() && wave->data.size() <= bytesPerSecond * longestVoiceSeconds;
}

bool isPlayableFile(const QString &path)
{
    const auto bytes = readBounded(path);
    return bytes && isPlayable(*bytes);
}

} // namespace wavefile
