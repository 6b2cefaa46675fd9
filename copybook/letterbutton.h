// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>
#include <QVariantAnimation>

// A letter of the copybook's strip, with the stars the learner has earned on
// it drawn small under the letter.
class LetterButton : public QToolButton
{
    Q_OBJECT

public:
    static constexpr int mostStars = 3;
    static constexpr int growthMs = 600; // how long a star just won takes to appear

    LetterButton(quint8 code, QWidget *parent = nullptr);

    quint8 code() const { return code_; }
    int stars() const { return stars_; }
    // Held to 0..mostStars. Stars won while shown grow into place.
    void setStars(int stars);
    // How far the stars just won have grown: 1 once in place.
    double growth() const;
    bool isGrowing() const { return growth_.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint8 code_;
    int stars_ = 0;
    int growing_ = mostStars; // the first star still growing
    QVariantAnimation growth_;
};
