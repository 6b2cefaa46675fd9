// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/keyboardfocus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <limits>

KeyboardFocus::KeyboardFocus(const QList<QWidget *> &keys, QObject *parent)
    : QObject(parent), keys_(keys)
{
    for (QWidget *key : keys_) {
        key->setFocusPolicy(Qt::NoFocus);
        key->installEventFilter(this);
    }
    if (!keys_.isEmpty())
        makeTabStop(keys_.first());
}

void KeyboardFocus::makeTabStop(QWidget *key)
{
    for (QWidget *other : keys_)
        other->setFocusPolicy(other == key ? Qt::TabFocus : Qt::NoFocus);
}

QWidget *KeyboardFocus::next(const QWidget *from, int arrow) const
{
    const QRect at = from->geometry();
    const bool across = arrow == Qt::Key_Left || arrow == Qt::Key_Right;
    const int sign = arrow == Qt::Key_Right || arrow == Qt::Key_Down ? 1 : -1;
    QWidget *best = nullptr;
    long bestScore = std::numeric_limits<long>::max();
    for (QWidget *key : keys_) {
        if (key == from || !key->isEnabled())
            continue;
        const QRect r = key->geometry();
        // How far it lies ahead, and how far aside: a key of the same row
        // (or column) comes before any other.
        const int ahead = across ? sign * (r.center().x() - at.center().x())
                                 : sign * (r.center().y() - at.center().y());
        if (ahead <= 0)
            continue;
        const bool inLine =
            across ? r.top() <= at.center().y() && at.center().y() <= r.bottom() : true;
        if (!inLine)
            continue;
        const int aside = across ? 0 : std::abs(r.center().x() - at.center().x());
        // Up and down go to the next row first, then to the key above or below.
        const long score = across ? ahead : long(ahead / 10) * 10000 + aside;
        if (score < bestScore) {
            bestScore = score;
            best = key;
        }
    }
    return best;
}

bool KeyboardFocus::eventFilter(QObject *watched, QEvent *event)
{
    auto *key = qobject_cast<QWidget *>(watched);
    if (!key)
        return false;
    if (event->type() == QEvent::FocusIn) {
        makeTabStop(key);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *press = static_cast<QKeyEvent *>(event);
    const int arrow = press->key();
    if (press->modifiers() & ~Qt::KeypadModifier ||
        (arrow != Qt::Key_Left && arrow != Qt::Key_Right && arrow != Qt::Key_Up &&
         arrow != Qt::Key_Down))
        return false;
    if (QWidget *to = next(key, arrow)) {
        makeTabStop(to);
        // As by Tab: the key shows the focus frame.
        to->setFocus(Qt::TabFocusReason);
    }
    return true;
}
