// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <span>

// What a key does on the letter board: each action of a control has a key,
// and each capital its letter.
enum class BoardAction
{
    None,
    Letter, // the capital of boardKey's letter
    SpeedSlow,
    SpeedNormal,
    SpeedFast,
    Stop,
    Replay, // the last letter chosen, once more
    VoiceWoman,
    VoiceMan,
    HideNote,
    WordSheet,
    Minimise,
    Close
};

struct BoardKey
{
    BoardAction action = BoardAction::None;
    quint8 letter = 0; // the capital's Windows-1251 code, for BoardAction::Letter
};

// A key event as the platform reports it: Qt's key code, its modifiers, the
// text the desktop's layout gives it and the key's place (native scan code).
// A Cyrillic letter chooses its capital; any other letter key chooses the one
// at its place on a Russian keyboard, so a Latin layout reaches them all.
BoardKey boardKeyFor(int key, Qt::KeyboardModifiers modifiers, const QString &text,
                     quint32 scanCode);

// How the learner is told a key: "Échap", "F3", "Ctrl+Q"...; empty for Letter and None.
QString boardKeyName(BoardAction action);

// The actions that have a key of their own, in the order they are listed to the learner.
std::span<const BoardAction> boardActions();
