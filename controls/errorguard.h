// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <utility>

// Shows an error the way every event handler reports one: a box captioned
// "_Velisk" with an error icon, the message and an OK button.
void showError(const QString &message);

// What the learner is told of a failed allocation, and of an error that is
// none of the system's own.
QString outOfMemoryMessage();
QString unexpectedErrorMessage();

// Shows the exception being handled, whatever its type; to be called from a
// catch block.
void reportCurrentException();

// Runs the body of an event handler. An error raised in it ends the handler
// there and is shown; it never reaches Qt's event loop, and the application
// goes on.
template <typename Handler> void guarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        reportCurrentException();
    }
}
