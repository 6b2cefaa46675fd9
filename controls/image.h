// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/clickonrelease.h"
#include "controls/focusframe.h"

#include <QPixmap>
#include <QWidget>

// The picture with every pixel of its bottom-left colour made transparent,
// the way picture controls and button glyphs leave their background out.
QImage withBottomLeftTransparent(const QImage &picture);

// A picture of the layout, stored decoded (storedpicture.h), read from its 1x
// file (":/art/disc_192.argb"), or from its twin drawn at twice the size
// (":/art/disc_192@2x.argb") for a screen with more than one device pixel to
// a pixel. Either way it measures the same in pixels of
// the layout (the twin's devicePixelRatio is 2).
QImage layoutPicture(const QString &path, qreal devicePixelRatio);

// A picture control: shows its picture at the picture's own size, leaving out
// the pixels of the picture's bottom-left colour (and transparent ones), and
// takes the mouse over its whole rectangle. An opaque image instead keeps a
// fixed size and shows its picture centred, cut to that size.
class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }

    // Opaque, centred and cut to the control's size (the note picture).
    void setOpaqueCentred(bool opaque);

    // A disabled picture takes no mouse input: a click on it is a click on its parent.
    void setInert(bool inert);

    // Moves the image by (dx, dy) pixels: the sink of a press and the rise of a release.
    void shift(int dx, int dy) { move(pos() + QPoint(dx, dy)); }

    // A control the learner presses: it takes the focus by Tab and shows it,
    // and Space or Return then does what a left click does.
    void setPressable(bool pressable);
    bool isPressable() const { return pressable_; }
    // Whether the learner sees the focus on it: it came there by the keyboard.
    bool focusShown() const { return focusCue_.shown; }

public slots:
    // A left click without the mouse: press, release and click, in that order.
    void activate();

signals:
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint position);
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint position);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QImage picture_;
    QPixmap shown_;
    bool opaque_ = false;
    ClickOnRelease click_;
    bool pressable_ = false;
    FocusCue focusCue_;
};
