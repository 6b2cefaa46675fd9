// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests of the real main window share: fixture font records and a
// way to act from inside a tracing.
#include "board/Unit1.h"
#include "support/fixturefont.h"

#include <QByteArray>
#include <QTimer>

#include <functional>

#include <QWidget>

using fixture::record;

// Runs an action once, from the event dispatch of a tracing in progress.
inline void duringTracing(TForm1 &form, const std::function<void()> &action)
{
    auto *timer = new QTimer(&form); // never outlives the window, should no tracing come
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, &form, action] {
        if (form.Pret)
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

// A control of a window found by its name; a test cannot go on without it.
template <typename T = QWidget> T *controlOf(const QWidget &window, const char *name)
{
    auto *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The centre of a named control, in the window's coordinates.
inline QPoint centreIn(const QWidget &window, const char *name)
{
    const QWidget *widget = controlOf(window, name);
    return widget->mapTo(&window, widget->rect().center());
}
