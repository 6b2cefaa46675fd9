// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/accessibility.h"

#include "controls/image.h"
#include "controls/notificationline.h"
#include "controls/paintbox.h"
#include "controls/panel.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QToolButton>

#include <type_traits>

namespace {

// A picture or a panel: a button with a press action while the learner can
// press it, a graphic otherwise. Asked each time, since Qt keeps the
// interface it made first for the life of the control.
// QAccessibleWidget is its own action interface: a press is added to its actions.
template <typename Control> class ControlAccessible : public QAccessibleWidget
{
public:
    ControlAccessible(Control *control, QAccessible::Role otherwise)
        : QAccessibleWidget(control, otherwise), otherwise_(otherwise)
    {
    }

    QAccessible::Role role() const override
    {
        if (checkable())
            return QAccessible::RadioButton;
        return pressable() ? QAccessible::Button : otherwise_;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (checkable()) {
            state.checkable = true;
            state.checked = static_cast<const TPanel *>(object())->isChecked();
        }
        return state;
    }

    QStringList actionNames() const override
    {
        if (!pressable())
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        // Queued, as Qt's own buttons answer with an animated click: the
        // screen reader's call returns at once, even when the click opens the
        // modal word sheet.
        if (actionName == pressAction() && pressable())
            QMetaObject::invokeMethod(static_cast<Control *>(widget()), &Control::activate,
                                      Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    bool pressable() const { return static_cast<const Control *>(object())->isPressable(); }
    bool checkable() const
    {
        if constexpr (std::is_same_v<Control, TPanel>)
            return static_cast<const TPanel *>(object())->isCheckable();
        return false;
    }

    QAccessible::Role otherwise_;
};

// A tool button (the copybook's): one of an exclusive group, its letters,
// levels and speeds, is a radio button with its checked state. Qt's own
// toggles such a button without clicking it, so the choice it stands for was
// never made; here pressing or toggling it clicks it, as the mouse does.
// Asked each time: the button joins its group after Qt first asks for it.
class ToolButtonAccessible : public QAccessibleWidget
{
public:
    explicit ToolButtonAccessible(QToolButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAccessible::Role role() const override
    {
        return choice() ? QAccessible::RadioButton : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty())
            return button()->text();
        return own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        if (button()->isDown())
            state.pressed = true;
        return state;
    }

    QStringList actionNames() const override
    {
        if (!button()->isEnabled())
            return QAccessibleWidget::actionNames();
        QStringList names{pressAction()};
        if (button()->isCheckable())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if ((actionName == pressAction() || actionName == toggleAction()) && button()->isEnabled())
            QMetaObject::invokeMethod(button(), &QAbstractButton::click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QToolButton *button() const { return static_cast<QToolButton *>(widget()); }
    bool choice() const
    {
        return button()->isCheckable() && button()->group() && button()->group()->exclusive();
    }
};

QAccessibleInterface *veliskControls(const QString &, QObject *object)
{
    if (auto *button = qobject_cast<QToolButton *>(object))
        return new ToolButtonAccessible(button);
    if (auto *image = qobject_cast<TImage *>(object))
        return new ControlAccessible<TImage>(image, QAccessible::Graphic);
    if (auto *panel = qobject_cast<TPanel *>(object))
        return new ControlAccessible<TPanel>(panel, QAccessible::Pane);
    if (auto *box = qobject_cast<TPaintBox *>(object))
        return new QAccessibleWidget(box, QAccessible::Graphic);
    // Named by its message (its accessible name), not by the text it shows.
    if (auto *line = qobject_cast<NotificationLine *>(object))
        return new QAccessibleWidget(line, QAccessible::Notification);
    if (auto *said = qobject_cast<Announcement *>(object))
        return new QAccessibleWidget(said, QAccessible::Notification);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(veliskControls);
        return true;
    }();
    Q_UNUSED(installed);
}
