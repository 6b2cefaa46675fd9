/*
 * Draws one letter of a stroke font dot by dot into a TracingWorld. The marker line found for the
 * code leads to the width, point count and point lines after it, which are read before
 * DotsInProgress marks the state busy. Each dot is then plotted and followed by a pause, after
 * which a stop request ends the letter. Leaving the function, by an exception too, sets Pret again
 * and then calls dotsEnded.
 */
#include "fonts/tracer.h"

#include "fonts/numbers.h"
#include "fonts/pointcursor.h"

namespace {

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

    int originX = layout.originX;
    if (layout.advanceWidth) {
        originX += layout.kerning;
        *layout.advanceWidth += layout.kerning;
    }

    // Counts down a copy, so NbPoints may change during a pause without altering this loop. A
    // count of 0 or less plots nothing, yet dotsEnded is still called.
    for (qint32 left = state.NbPoints; left > 0; --left) {
        // Separate statements keep x read before y; the order of evaluation of call arguments is
        // not fixed.
        const qint32 x = cursor.next();
        const qint32 y = cursor.next();
        world.plot(int(qint64(x) + originX), int(qint64(y) + layout.dotYOffset));
        world.pauseThenDispatch(state.Delai);
        if (state.Arret)
            break;
    }
}
