// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notificationline.h"

#include "controls/accessibility.h"

#include <QAccessible>

NotificationLine::NotificationLine(QWidget *parent) : QLabel(parent)
{
    installAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QLabel::hide();
}

void NotificationLine::showMessage(const QString &text)
{
    shown_ = !text.isEmpty();
    setText(text);
    if (text.isEmpty()) {
        setAccessibleName(QString());
        hide();
        return;
    }
    tell(text);
}

void NotificationLine::announce(const QString &text)
{
    if (text.isEmpty())
        return;
    tell(text);
}

void NotificationLine::tell(const QString &text)
{
    setAccessibleName(text);
    // Qt says nothing when the name is the one it had; the same message again
    // is news all the same.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // A screen reader speaks a notification as it comes into view: hidden and
    // shown again, the line comes into view with each message.
    hide();
    show();
}

void NotificationLine::paintEvent(QPaintEvent *event)
{
    // Only said: shown for the screen readers, it draws nothing.
    if (shown_)
        QLabel::paintEvent(event);
}
