// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <array>

// The 55 keys of the on-screen keyboard, as data walked by one loop.
enum class KeyAction
{
    Type,     // Bouton14Click: sends the key given by its Tag
    Shift,    // BoutonShiftClick: the Shift latch
    Disabled, // drawn greyed, takes no clicks
    Inert     // enabled, a click does nothing
};

enum class KeyGlyph
{
    None,
    Backspace,
    Tab,
    CapsLock,
    Shift
};

struct KeyDefinition
{
    const char *name;
    int left; // relative to the keyboard panel
    int top;
    int width;
    int height;
    quint32 tag;         // the Windows virtual-key code of the key's place
    const char *caption; // Windows-1251 bytes
    KeyGlyph glyph;
    KeyAction action;
};

extern const std::array<KeyDefinition, 55> keyboardKeys;
