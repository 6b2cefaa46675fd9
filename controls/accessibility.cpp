// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/accessibility.h"

#include "controls/image.h"
#include "controls/paintbox.h"
#include "controls/panel.h"

#include <QAccessibleWidget>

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
        return pressable() ? QAccessible::Button : otherwise_;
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

    QAccessible::Role otherwise_;
};

QAccessibleInterface *veliskControls(const QString &, QObject *object)
{
    if (auto *image = qobject_cast<TImage *>(object))
        return new ControlAccessible<TImage>(image, QAccessible::Graphic);
    if (auto *panel = qobject_cast<TPanel *>(object))
        return new ControlAccessible<TPanel>(panel, QAccessible::Pane);
    if (auto *box = qobject_cast<TPaintBox *>(object))
        return new QAccessibleWidget(box, QAccessible::Graphic);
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
