// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/keyboardlayout.h"

#include <QLineEdit>
#include <functional>

// The word sheet's one-line text field. It holds only what Windows-1251 can
// hold, at most 26 characters. It types what the desktop's layout gives, or,
// under the Russian layout, each physical key by its place; the on-screen
// keyboard's keys reach it as posted key events and are typed the same way.
class WordField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int maximumLength = 26;
    // The Windows virtual key of Shift, for sendVirtualKey.
    static constexpr quint32 virtualShift = 16;
    // The two characters OnKeyPress sees that the field does not type.
    static constexpr char escapeKey = 27;
    static constexpr char returnKey = 13;

    explicit WordField(QWidget *parent = nullptr);

    // Every character typed, Escape and carriage return included, before the
    // field acts on it; the field itself types neither of those two.
    std::function<void(char &key)> OnKeyPress;

    InputLayout activeLayout() const { return layout_; }
    // Loads a layout by its Windows name; a name Velisk lacks leaves the one in force.
    void loadKeyboardLayout(QByteArrayView name);

    // The Shift key's down state, shared by the on-screen latch and the physical keys.
    bool shiftDown() const;
    // A synthetic key event: Shift takes effect at once, any other key is
    // posted to the field and typed once the caller has returned to the event loop.
    void sendVirtualKey(quint32 virtualKey, bool release);

    // The selected text as Windows-1251 bytes.
    QByteArray selectedBytes() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    InputLayout layout_ = InputLayout::System;
    bool shiftDown_ = false;
    bool capsLock_ = false; // as the last key event saw it
};
