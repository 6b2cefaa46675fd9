// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>

// A line whose every message a screen reader says at once, without the focus
// moving: it is a notification named by its message, shown afresh each time.
// A message can be shown on the line, or only said: the learner who sees the
// window then finds it as it was.
class NotificationLine : public QLabel
{
    Q_OBJECT

public:
    explicit NotificationLine(QWidget *parent = nullptr);

    // Shows the text on the line and says it; an empty text hides the line.
    void showMessage(const QString &text);
    // Says the text, leaving what the line shows as it is.
    void announce(const QString &text);
    // What a screen reader was told last: the line's accessible name.
    QString spoken() const { return accessibleName(); }

private:
    void tell(const QString &text);

    QList<QPointer<QWidget>> said_; // the messages only said, the latest last
};

// One message only said: a notification of its own that comes into view with
// it and keeps its name, so a screen reader that reads it late still reads
// it, not the messages that came after. It draws nothing.
class Announcement : public QWidget
{
    Q_OBJECT

public:
    Announcement(const QString &text, QWidget *parent);
};
