// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The program's icon: the letter board in small, with a cursive Я traced on
// it in white dots over the teal baseline.
QByteArray iconSvg();

// The icon at size × size pixels. Below 48 pixels the dots would blur into
// grey, so the letter is drawn as one unbroken stroke there.
QImage iconPicture(int size);

// The sizes of the hicolor theme that the icon is drawn at.
const QList<int> &iconSizes();
