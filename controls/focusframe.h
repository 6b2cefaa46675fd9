// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <Qt>

class QKeyEvent;
class QPainter;

// The keyboard focus of the picture controls and the on-screen keys: a white
// line between two black ones, solid, seen by a weak eye on the brown window,
// the golden discs, the yellow panel and the grey keys alike.
inline constexpr int focusFrameWidth = 3;
void drawFocusFrame(QPainter &painter, const QRect &area);

// Space or Return (either one) on the focused control does what a click does.
bool isActivationKey(const QKeyEvent &event);

// Whether a control shows its focus: only once the learner moved it there by
// the keyboard. The focus Qt gives the first control when the window opens
// stays unseen, and takes no key: the window looks and behaves as it always did.
struct FocusCue
{
    bool shown = false;

    void focusIn(Qt::FocusReason reason)
    {
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            shown = true;
        else if (reason != Qt::ActiveWindowFocusReason)
            shown = false;
    }
};
