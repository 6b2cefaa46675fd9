// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>

class QWidget;

// The rounded outline of the main window: the rectangle (3, 3)-(width - 3,
// height - 3), right and bottom exclusive, its corners cut by a 20 x 20 ellipse.
QRegion roundedShape(int width, int height);

// Gives the window that outline: outside it the window is neither drawn nor
// reached by the mouse. Under Wayland a mask only stops the mouse, so there
// the window is also made translucent and paints its own colour inside the
// outline alone.
void applyRoundedShape(QWidget &window);
