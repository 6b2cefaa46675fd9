// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QWidget;

// The on-screen keyboard from the physical keys: one Tab stop, the key met
// last; the arrow keys move to the nearest key in their direction. The keys
// take no focus from the mouse, so the sheet looks as it did until the
// learner moves there by the keyboard.
class KeyboardFocus : public QObject
{
    Q_OBJECT

public:
    // keys: the keys that can be pressed, the first of them the first Tab stop.
    KeyboardFocus(const QList<QWidget *> &keys, QObject *parent = nullptr);

    // The key an arrow key (Qt::Key_Left … Qt::Key_Down) leads to from this
    // one; none at the keyboard's edge.
    QWidget *next(const QWidget *from, int arrow) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeTabStop(QWidget *key);

    QList<QWidget *> keys_;
};
