// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a stroke font, every code traced as the letter board and the
// word sheet trace it, and read as the model strokes read it.
#include "core/errors.h"
#include "core/kerning.h"
#include "core/strokefont.h"
#include "core/tracer.h"

#include <cstddef>
#include <cstdint>

namespace {

class Unseen final : public TracingWorld
{
public:
    void plot(int, int) override {}
    void pauseThenDispatch(quint32) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const StrokeFont font = StrokeFont::fromBytes(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    quint32 delai = 0;
    qint32 count = 0;
    bool arret = false;
    bool pret = true;
    Unseen world;
    for (int code = 0; code < 256; ++code) {
        const auto letter = quint8(code);
        TracingLayout board;
        board.originX = 100;
        board.dotYOffset = 25;
        board.drawsBaseline = true;
        qint32 largeur = 0;
        TracingLayout sheet;
        sheet.originX = 10;
        sheet.dotYOffset = 10;
        sheet.kerning = kerning(letter);
        sheet.advanceWidth = &largeur;
        for (const TracingLayout &layout : {board, sheet}) {
            try {
                traceLetter(font, letter, layout, {delai, count, arret, pret}, world);
            } catch (const VeliskError &) {
            }
        }
        try {
            readLetter(font, letter);
        } catch (const VeliskError &) {
        }
    }
    return 0;
}
