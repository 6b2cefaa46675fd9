// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMouseEvent>
#include <QWidget>

// A click as the controls take one: the left button pressed on the control
// and released over it. Qt delivers the release to the pressed widget
// wherever the pointer is, so the release alone does not make a click.
class ClickOnRelease
{
public:
    void press(const QMouseEvent &event)
    {
        if (event.button() == Qt::LeftButton)
            pressedHere_ = true;
    }

    // True when this release ends a click on the widget.
    bool release(const QMouseEvent &event, const QWidget &widget)
    {
        if (event.button() != Qt::LeftButton)
            return false;
        const bool click = pressedHere_ && widget.rect().contains(event.position().toPoint());
        pressedHere_ = false;
        return click;
    }

private:
    bool pressedHere_ = false;
};
