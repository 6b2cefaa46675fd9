// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QImage>

// A picture button of the word sheet: a raised face with a glyph beside its
// caption, never taking the keyboard focus. The glyph's bottom-left colour is
// left out; a disabled button draws both greyed and takes no clicks.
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage glyph_;
};
