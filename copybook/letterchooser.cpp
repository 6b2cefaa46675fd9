// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/letterchooser.h"

#include "copybook/letterbutton.h"

#include <algorithm>
#include <climits>

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>

LetterChooser::LetterChooser(const QList<quint8> &letters, QWidget *parent)
    : QWidget(parent), group_(new QButtonGroup(this)), columns_(int(letters.size() / 2))
{
    setObjectName(QStringLiteral("Lettres"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    for (qsizetype i = 0; i < letters.size(); ++i) {
        auto *button = new LetterButton(letters[i], this);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(22, 30);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->installEventFilter(this);
        group_->addButton(button, letters[i]);
        buttons_ << button;
        grid->addWidget(button, int(i / columns_), int(i % columns_));
        connect(button, &QToolButton::clicked, this,
                [this, code = letters[i]] { emit chosen(code); });
    }
    setTabStop(buttons_.value(0));
}

LetterButton *LetterChooser::button(quint8 code) const
{
    return qobject_cast<LetterButton *>(group_->button(code));
}

QWidget *LetterChooser::focusButton() const
{
    for (LetterButton *button : buttons_)
        if (button->focusPolicy() != Qt::NoFocus)
            return button;
    return nullptr;
}

void LetterChooser::clearChoice()
{
    group_->setExclusive(false);
    if (QAbstractButton *checked = group_->checkedButton())
        checked->setChecked(false);
    group_->setExclusive(true);
}

void LetterChooser::letterShown(quint8 code)
{
    if (LetterButton *shown = button(code)) {
        shown->setChecked(true);
        setTabStop(shown);
    }
}

void LetterChooser::setTabStop(LetterButton *stop)
{
    const bool hadFocus = focusButton() && focusButton()->hasFocus();
    for (LetterButton *button : buttons_)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::NoFocus);
    if (hadFocus && stop)
        stop->setFocus(Qt::OtherFocusReason);
}

void LetterChooser::moveBy(LetterButton *from, int columns, int rows)
{
    const int at = int(buttons_.indexOf(from));
    const int row = at / columns_;
    int column = at % columns_;
    if (columns == INT_MIN)
        column = 0;
    else if (columns == INT_MAX)
        column = columns_ - 1;
    else
        column = std::clamp(column + columns, 0, columns_ - 1);
    const int rowCount = int(buttons_.size()) / columns_;
    const int to = ((row + rows) % rowCount + rowCount) % rowCount * columns_ + column;
    LetterButton *target = buttons_.value(to);
    if (!target || target == from)
        return;
    setTabStop(target);
    target->setFocus(Qt::TabFocusReason);
    target->click();
}

bool LetterChooser::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<LetterButton *>(watched);
    if (!button || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Back from the chooser, Qt's own search finds nothing before the first
    // stop of the chain: the previous one is looked for here.
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Backtab) {
        for (QWidget *w = button->previousInFocusChain(); w && w != button;
             w = w->previousInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
                w->window() == window()) {
                w->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        return false;
    }
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return QWidget::eventFilter(watched, event);
    int columns = 0, rows = 0;
    switch (key->key()) {
    case Qt::Key_Left:
        columns = -1;
        break;
    case Qt::Key_Right:
        columns = 1;
        break;
    case Qt::Key_Up:
        rows = -1;
        break;
    case Qt::Key_Down:
        rows = 1;
        break;
    case Qt::Key_Home:
        columns = INT_MIN;
        break;
    case Qt::Key_End:
        columns = INT_MAX;
        break;
    case Qt::Key_Space: // the window's Pause: here it presses the letter
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // Taken before the window's shortcuts (→ steps the model).
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    moveBy(button, columns, rows);
    return true;
}
