// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// How many pixels the word board draws a letter to the left of the pen, as a
// value of 0 or less. It depends on the letter code alone, whatever the form.
int kerning(quint8 code);
