// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/wordfield.h"

#include "core/cp1251.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QValidator>

namespace {

// Caps Lock in a key event's native modifiers: X11's LockMask, and xkb's Lock
// modifier (its index 1) as Qt's Wayland backend reports the modifiers.
constexpr quint32 lockMask = 0x2;

// Refuses a whole edit (typed, pasted or put in by an input method) when one
// of its characters has no Windows-1251 byte or is a control character.
class Cp1251Validator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        for (const QChar character : input) {
            if (character.unicode() < 0x20 || !cp1251::fromUnicode(character))
                return Invalid;
        }
        return Acceptable;
    }
};

bool isShortcut(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

int qtKeyOfVirtualKey(quint32 virtualKey)
{
    if (virtualKey == 8)
        return Qt::Key_Backspace;
    if (virtualKey == 32)
        return Qt::Key_Space;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return int(virtualKey);
    return Qt::Key_unknown;
}

} // namespace

WordField::WordField(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(maximumLength);
    setValidator(new Cp1251Validator(this));
}

void WordField::loadKeyboardLayout(QByteArrayView name)
{
    if (const auto layout = layoutNamed(name))
        layout_ = *layout;
    // The desktop's input method would take a dead key of its layout (the key
    // right of P on AZERTY) and wait to compose it with the next one: under the
    // Russian layout those keys are letters, typed by their place.
    setAttribute(Qt::WA_InputMethodEnabled, layout_ != InputLayout::Russian);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

QVariant WordField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // QLineEdit answers for itself and would keep the input method on.
    if (query == Qt::ImEnabled && layout_ == InputLayout::Russian)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

bool WordField::shiftDown() const
{
    // A Shift pressed before the field had the focus is only known to the platform.
    return shiftDown_ || (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
}

void WordField::sendVirtualKey(quint32 virtualKey, bool release)
{
    if (virtualKey == virtualShift) {
        shiftDown_ = !release;
        return;
    }
    const auto scanCode = scanCodeOfVirtualKey(virtualKey);
    if (!scanCode)
        return;
    const QEvent::Type type = release ? QEvent::KeyRelease : QEvent::KeyPress;
    // The key carries the Caps Lock state last seen, as a physical key would.
    QCoreApplication::postEvent(this,
                                new QKeyEvent(type, qtKeyOfVirtualKey(virtualKey), Qt::NoModifier,
                                              *scanCode, 0, capsLock_ ? lockMask : 0));
}

QByteArray WordField::selectedBytes() const
{
    QByteArray bytes;
    // The validator keeps out what has no byte; text set by the program itself
    // bypasses it, and such a character is composed as a question mark.
    for (const QChar character : selectedText())
        bytes.append(char(cp1251::fromUnicode(character).value_or('?')));
    return bytes;
}

void WordField::keyPressEvent(QKeyEvent *event)
{
    capsLock_ = event->nativeModifiers() & lockMask;
    if (event->key() == Qt::Key_Shift) {
        shiftDown_ = true;
        QLineEdit::keyPressEvent(event);
        return;
    }

    std::optional<quint8> typed;
    bool typingKey = false;
    if (event->key() == Qt::Key_Escape) {
        typed = quint8(escapeKey);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        typed = quint8(returnKey);
    } else if (!isShortcut(event)) {
        const bool shifted = shiftDown_ || (event->modifiers() & Qt::ShiftModifier);
        if (const LayoutKey *key = findLayoutKey(layout_, event->nativeScanCode())) {
            typingKey = true;
            typed = typedByte(*key, shifted, capsLock_);
        } else if (event->text().size() == 1 && event->text().at(0).unicode() >= 0x20) {
            // A key the layout leaves to the desktop (the keypad, or every key
            // of the learner's own layout).
            typingKey = true;
            typed = cp1251::fromUnicode(event->text().at(0));
        }
    }

    if (!typed) {
        if (typingKey)
            event->accept(); // a character Windows-1251 lacks: nothing is typed
        else
            QLineEdit::keyPressEvent(event);
        return;
    }

    char key = char(*typed);
    if (OnKeyPress)
        OnKeyPress(key);
    event->accept();
    if (*typed == quint8(escapeKey) || *typed == quint8(returnKey))
        return;
    insert(QString(cp1251::toUnicode(*typed)));
}

void WordField::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        shiftDown_ = false;
    QLineEdit::keyReleaseEvent(event);
}

void WordField::focusInEvent(QFocusEvent *event)
{
    // A dialog being shown hands its focus over as if by Tab, which would select
    // the whole word kept from the last showing: the next key would replace it.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    // Shift+Tab back from the on-screen keys, likewise.
    const bool tabbed =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QLineEdit::focusInEvent(tabbed ? &focusIn : event);
}
