// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one catcher of error boxes: the error guard's box is modal, so a test
// that expects one must answer it from inside its modal loop.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace fixture {

// Answers every message box shown while it lives, keeping what each said.
class ErrorBoxes
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    ErrorBoxes()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                // An answered box is hidden at once, so it is never counted twice.
                if (box && box->isVisible()) {
                    boxes.append(
                        {box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
                    messages.append(box->text());
                    box->accept();
                }
            }
        });
        timer_.start(5);
    }

    void clear()
    {
        boxes.clear();
        messages.clear();
    }

    QList<Box> boxes;
    QStringList messages;

private:
    QTimer timer_;
};

} // namespace fixture
