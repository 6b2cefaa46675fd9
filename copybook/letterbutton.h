// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

// A letter of the copybook's strip, with the stars the learner has earned on
// it drawn small under the letter.
class LetterButton : public QToolButton
{
    Q_OBJECT

public:
    static constexpr int mostStars = 3;

    LetterButton(quint8 code, QWidget *parent = nullptr);

    quint8 code() const { return code_; }
    int stars() const { return stars_; }
    // Held to 0..mostStars.
    void setStars(int stars);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint8 code_;
    int stars_ = 0;
};
