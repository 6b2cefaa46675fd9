#pragma once

// What the tests of the real main window share: fixture font records and a
// way to act from inside a tracing.
#include "board/Unit1.h"

#include <QByteArray>
#include <QTimer>

#include <functional>

// A letter record of width 20 with count dots on its point line.
inline QByteArray record(int code, int count, const QByteArray &points)
{
    return QByteArray("`") + char(code) + "`\r\n20\r\n" + QByteArray::number(count) + "\r\n" +
           points + "\r\n";
}

// Runs an action once, from the event dispatch of a tracing in progress.
inline void duringTracing(TForm1 &form, std::function<void()> action)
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
