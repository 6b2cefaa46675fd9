// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/boardkeys.h"

#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/keyboardlayout.h"

#include <QCoreApplication>

#include <array>

namespace {

struct ActionKey
{
    BoardAction action;
    int key;
    bool control;
    quint32 scanCode; // the key's place, for layouts whose key code differs (AZERTY digits)
    const char *name; // as the board's tooltips write it, translated in the "BoardKeys" context
};

// X keycodes of the places of 1, 2, 3, and of Q and M on a QWERTY keyboard,
// where a Russian keymap gives Ctrl with a Cyrillic key code.
constexpr quint32 place1 = 10, place2 = 11, place3 = 12, placeQ = 24, placeM = 58;

// Function keys and digits: no layout turns them into letters.
constexpr std::array<ActionKey, 11> actionKeys = {{
    {BoardAction::SpeedSlow, Qt::Key_1, false, place1, QT_TRANSLATE_NOOP("BoardKeys", "1")},
    {BoardAction::SpeedNormal, Qt::Key_2, false, place2, QT_TRANSLATE_NOOP("BoardKeys", "2")},
    {BoardAction::SpeedFast, Qt::Key_3, false, place3, QT_TRANSLATE_NOOP("BoardKeys", "3")},
    {BoardAction::Stop, Qt::Key_Escape, false, 0, QT_TRANSLATE_NOOP("BoardKeys", "Échap")},
    {BoardAction::VoiceWoman, Qt::Key_F3, false, 0, QT_TRANSLATE_NOOP("BoardKeys", "F3")},
    {BoardAction::VoiceMan, Qt::Key_F4, false, 0, QT_TRANSLATE_NOOP("BoardKeys", "F4")},
    {BoardAction::Replay, Qt::Key_F5, false, 0, QT_TRANSLATE_NOOP("BoardKeys", "F5")},
    {BoardAction::HideNote, Qt::Key_F6, false, 0, QT_TRANSLATE_NOOP("BoardKeys", "F6")},
    {BoardAction::WordSheet, Qt::Key_F7, false, 0, QT_TRANSLATE_NOOP("BoardKeys", "F7")},
    {BoardAction::Minimise, Qt::Key_M, true, placeM, QT_TRANSLATE_NOOP("BoardKeys", "Ctrl+M")},
    {BoardAction::Close, Qt::Key_Q, true, placeQ, QT_TRANSLATE_NOOP("BoardKeys", "Ctrl+Q")},
}};

constexpr std::array<BoardAction, actionKeys.size()> listed = [] {
    std::array<BoardAction, actionKeys.size()> actions{};
    for (std::size_t i = 0; i < actionKeys.size(); ++i)
        actions[i] = actionKeys[i].action;
    return actions;
}();

// The capital of a Cyrillic letter, as a Windows-1251 code.
std::optional<quint8> capitalOf(QChar character)
{
    const auto code = cp1251::fromUnicode(character);
    if (!code || !alphabet::isLetter(*code))
        return std::nullopt;
    return alphabet::isCapital(*code) ? *code : alphabet::capitalOf(*code);
}

bool isLatinLetterKey(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

} // namespace

BoardKey boardKeyFor(int key, Qt::KeyboardModifiers modifiers, const QString &text,
                     quint32 scanCode)
{
    const bool control = modifiers & Qt::ControlModifier;
    const bool otherModifier = modifiers & (Qt::AltModifier | Qt::MetaModifier);
    if (otherModifier)
        return {};
    for (const ActionKey &actionKey : actionKeys) {
        if (actionKey.control != control)
            continue;
        if (key == actionKey.key)
            return {actionKey.action};
        // The place counts when the key code is not already another letter
        // or digit: on AZERTY the 1 key gives &, under Russian Ctrl+Q gives Й.
        const bool placeCounts =
            control ? !isLatinLetterKey(key) : !(modifiers & Qt::ShiftModifier);
        if (actionKey.scanCode != 0 && scanCode == actionKey.scanCode && placeCounts)
            return {actionKey.action};
    }
    if (control)
        return {};

    if (text.size() == 1) {
        if (const auto capital = capitalOf(text.at(0)))
            return {BoardAction::Letter, *capital};
    }
    if (const LayoutKey *place = findLayoutKey(InputLayout::Russian, scanCode)) {
        if (const auto capital = capitalOf(QChar(place->unshifted)))
            return {BoardAction::Letter, *capital};
    }
    return {};
}

QString boardKeyName(BoardAction action)
{
    for (const ActionKey &actionKey : actionKeys) {
        if (actionKey.action == action)
            return QCoreApplication::translate("BoardKeys", actionKey.name);
    }
    return {};
}

std::span<const BoardAction> boardActions()
{
    return listed;
}
