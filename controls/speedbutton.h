// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/focusframe.h"

#include <QAbstractButton>
#include <QImage>

// A picture button of the word sheet: a raised face with a glyph beside its
// caption. The glyph's bottom-left colour is left out; a disabled button
// draws both greyed and takes no clicks. It takes no focus unless given a
// focus policy; focused from the keyboard it shows the focus frame, and Space
// or Return clicks it.
class TSpeedButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    quint32 Tag = 0;

    void setGlyph(const QImage &glyph);
    const QImage &glyph() const { return glyph_; }
    // For recolouring the glyph in place; the button shows the change at its next paint.
    QImage &glyph() { return glyph_; }

    QSize sizeHint() const override { return size(); }

    // Whether the learner sees the focus on it: it came there by the keyboard.
    bool focusShown() const { return hasFocus() && focusCue_.shown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QImage glyph_;
    FocusCue focusCue_;
};
