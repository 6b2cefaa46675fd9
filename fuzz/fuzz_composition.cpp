// SPDX-License-Identifier: GPL-3.0-or-later
// A word's composition with any widths: the first bytes are the word (up to
// 26), each later group of four a letter's advance width, extreme ones
// included, as the font files may hold them.
#include "core/composition.h"
#include "core/kerning.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t letters = std::min<std::size_t>(data[0] % 27, size - 1);
    const QByteArray word(reinterpret_cast<const char *>(data + 1), qsizetype(letters));
    const std::uint8_t *widths = data + 1 + letters;
    std::size_t left = size - 1 - letters;

    qint32 pen = composition::startX;
    qint32 largeur = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const auto code = quint8(word.at(i));
        composition::formAt(word, i, word.size());
        if (code != ' ' && left >= 4) {
            // The tracer's own sum: the width read, then its kerning added.
            largeur = qFromLittleEndian<qint32>(widths);
            largeur = qint32(quint32(largeur) + quint32(kerning(code)));
            widths += 4;
            left -= 4;
        }
        pen = composition::movePen(pen, code, largeur);
    }
    return pen == 0 ? 1 : 0;
}
