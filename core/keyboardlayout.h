// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <span>

// The input layouts of the word field. The learner's own typing is whatever
// the desktop's layout gives (AZERTY, QWERTY, QWERTZ, Russian..., with AltGr
// and dead keys): Velisk passes it through. Only Russian typing is Velisk's
// own: from the physical position of a key (the native scan code of its key
// event, as X11 and Wayland report it) to the Windows-1251 character that the
// key types on a Russian keyboard, whatever the desktop's layout.
enum class InputLayout
{
    System, // the desktop's own layout, until the sheet picks one
    French, // "0000040C": back to the learner's own typing, the desktop's layout
    Russian // "00000419": ЙЦУКЕН by key position
};

struct LayoutKey
{
    quint32 scanCode;
    char16_t unshifted; // 0: the key types nothing
    char16_t shifted;
};

// The layout a Windows layout name stands for; nothing for a name Velisk lacks.
std::optional<InputLayout> layoutNamed(QByteArrayView name);

// The typing keys of a layout; empty for those the desktop types.
std::span<const LayoutKey> layoutKeys(InputLayout layout);

// The key at a physical position, or null when the layout has no typing key there
// (Backspace, the arrows, the keypad...).
const LayoutKey *findLayoutKey(InputLayout layout, quint32 scanCode);

// Whether Caps Lock turns the key's character into its capital: the letter
// keys, as on a Russian keyboard, and not the digits or punctuation.
bool capsLockAffects(const LayoutKey &key);

// What a key types as a Windows-1251 byte; nothing when the character is one
// that Windows-1251 lacks or the key types nothing. Caps Lock inverts Shift on
// the letter keys, so Shift with Caps Lock gives a small letter.
std::optional<quint8> typedByte(const LayoutKey &key, bool shifted, bool capsLock = false);

// The physical position of a Windows virtual-key code, as a standard keyboard
// places it; only the keys the on-screen keyboard sends are known.
std::optional<quint32> scanCodeOfVirtualKey(quint32 virtualKey);

// Whether a text holds a Latin letter, which the word sheet composes only
// through its punctuation font.
bool holdsLatinLetters(QStringView text);
