// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tracer.h"

#include "core/numbers.h"
#include "core/pointcursor.h"

#include <algorithm>
#include <limits>

namespace {

// Coordinates are any 32-bit values; a sum beyond int must not wrap back onto
// the surface, so it is held at the edge of the range, far off every surface.
int onSurface(qint64 coordinate)
{
    return int(std::clamp<qint64>(coordinate, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

// Puts the state back to ready however the dots end, a conversion error included.
class DotsInProgress
{
public:
    DotsInProgress(TracingState state, TracingWorld &world) : state_(state), world_(world)
    {
        state_.Arret = false;
        state_.Pret = false;
    }
    ~DotsInProgress()
    {
        state_.Pret = true;
        world_.dotsEnded();
    }
    DotsInProgress(const DotsInProgress &) = delete;
    DotsInProgress &operator=(const DotsInProgress &) = delete;

private:
    TracingState state_;
    TracingWorld &world_;
};

class RecordingWorld : public TracingWorld
{
public:
    QList<QPoint> dots;
    bool found = false;

    void plot(int x, int y) override { dots.append(QPoint(x, y)); }
    void pauseThenDispatch(quint32) override {}
    // Reached only when the font holds the letter, even one without dots.
    void dotsEnded() override { found = true; }
};

} // namespace

void traceLetter(const StrokeFont &font, quint8 code, const TracingLayout &layout,
                 TracingState state, TracingWorld &world)
{
    const auto marker = font.find(code);
    if (!marker)
        return;
    const qsizetype m = *marker;

    if (layout.advanceWidth)
        *layout.advanceWidth = parseInteger(font.line(m + 1));
    state.NbPoints = parseInteger(font.line(m + 2));
    PointCursor cursor(font.line(m + 3));

    if (layout.drawsBaseline)
        world.drawBaseline();

    DotsInProgress inProgress(state, world);

    const qint64 originX = qint64(layout.originX) + layout.kerning;
    // A 32-bit sum, wrapping as the width field does, never an overflow.
    if (layout.advanceWidth)
        *layout.advanceWidth = qint32(quint32(*layout.advanceWidth) + quint32(layout.kerning));

    // A count of its own: a nested tracing rewrites NbPoints.
    for (qint32 left = state.NbPoints; left > 0; --left) {
        const qint32 x = cursor.next();
        const qint32 y = cursor.next();
        world.plot(onSurface(x + originX), onSurface(qint64(y) + layout.dotYOffset));
        world.pauseThenDispatch(state.Delai);
        if (state.Arret)
            break;
    }
}

std::optional<QList<QPoint>> tracedDots(const StrokeFont &font, quint8 code,
                                        const TracingLayout &layout)
{
    quint32 delai = 0;
    qint32 nbPoints = 0;
    bool arret = false;
    bool pret = true;
    RecordingWorld world;
    traceLetter(font, code, layout, {delai, nbPoints, arret, pret}, world);
    if (!world.found)
        return std::nullopt;
    return std::move(world.dots);
}

std::optional<LetterRecord> readLetter(const StrokeFont &font, quint8 code)
{
    LetterRecord record;
    TracingLayout layout;
    layout.advanceWidth = &record.width;
    auto dots = tracedDots(font, code, layout);
    if (!dots)
        return std::nullopt;
    record.dots = std::move(*dots);
    return record;
}
