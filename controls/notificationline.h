// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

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
    // What a screen reader read last: the line's accessible name.
    QString spoken() const { return accessibleName(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tell(const QString &text);

    bool shown_ = false; // a shown message, rather than one only said
};
