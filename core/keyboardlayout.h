// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <optional>
#include <span>

// Velisk's own input layouts for the word field: from the physical position of
// a key (the native scan code of its key event, as X11 and Wayland report it)
// to the Windows-1251 character it types.
enum class InputLayout
{
    System, // what the desktop's own layout types, until the sheet picks one
    French, // AZERTY, "0000040C"
    Russian // ЙЦУКЕН, "00000419"
};

struct LayoutKey
{
    quint32 scanCode;
    char16_t unshifted; // 0: the key types nothing
    char16_t shifted;
};

// The layout a Windows layout name stands for; nothing for a name Velisk lacks.
std::optional<InputLayout> layoutNamed(QByteArrayView name);

// The typing keys of a layout; empty for the system's own.
std::span<const LayoutKey> layoutKeys(InputLayout layout);

// The key at a physical position, or null when the layout has no typing key there
// (Backspace, the arrows, the keypad...).
const LayoutKey *findLayoutKey(InputLayout layout, quint32 scanCode);

// What a key types as a Windows-1251 byte; nothing when the character is one
// that Windows-1251 lacks (é on the French layout) or the key types nothing.
std::optional<quint8> typedByte(const LayoutKey &key, bool shifted);

// The physical position of a Windows virtual-key code, as a standard keyboard
// places it; only the keys the on-screen keyboard sends are known.
std::optional<quint32> scanCodeOfVirtualKey(quint32 virtualKey);
