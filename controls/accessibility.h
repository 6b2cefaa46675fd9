// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What screen readers learn of Velisk's own controls: a picture the learner
// presses and a panel that chooses are buttons with a press action, which
// does what a click does (a panel that stays chosen, a radio button with its
// checked state); the other pictures and the boards are graphics, and a
// notification line is a notification named by its message.
// Their names and descriptions are the widgets' accessible ones. Called by
// each of those controls as it is made; only the first call installs.
void installAccessibility();
