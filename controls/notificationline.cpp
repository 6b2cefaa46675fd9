// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notificationline.h"

#include "controls/accessibility.h"

#include <QAccessible>

namespace {

// Said long ago: gone, but for the few a slow screen reader may still read.
constexpr qsizetype messagesKept = 8;

} // namespace

NotificationLine::NotificationLine(QWidget *parent) : QLabel(parent)
{
    installAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QLabel::hide();
}

void NotificationLine::showMessage(const QString &text)
{
    setText(text);
    if (text.isEmpty()) {
        setAccessibleName(QString());
        hide();
        return;
    }
    tell(text);
    // A screen reader speaks a notification as it comes into view: hidden and
    // shown again, the line comes into view with each message, the same
    // message again included.
    hide();
    show();
}

void NotificationLine::announce(const QString &text)
{
    if (text.isEmpty() || !parentWidget())
        return;
    tell(text);
    if (!said_.isEmpty() && said_.last())
        said_.last()->hide();
    auto *said = new Announcement(text, parentWidget());
    said->move(pos());
    said->show();
    said_.append(said);
    while (said_.size() > messagesKept) {
        if (QWidget *old = said_.takeFirst())
            old->deleteLater();
    }
}

void NotificationLine::tell(const QString &text)
{
    setAccessibleName(text);
    // Qt says nothing when the name is the one it had.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

Announcement::Announcement(const QString &text, QWidget *parent) : QWidget(parent)
{
    installAccessibility();
    setObjectName(QStringLiteral("Annonce"));
    setAccessibleName(text);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(1, 1);
}
