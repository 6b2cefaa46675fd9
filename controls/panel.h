// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/clickonrelease.h"
#include "controls/focusframe.h"

#include <QFrame>

// A panel of the two windows: a flat colour inside an outer and an inner
// bevel, each raised, lowered or absent, with a border between them, and
// optionally a sunken window edge round it all.
class TPanel : public QFrame
{
    Q_OBJECT

public:
    enum class Bevel
    {
        None,
        Raised,
        Lowered
    };

    explicit TPanel(QWidget *parent = nullptr);

    quint32 Color = 0;           // 0x00BBGGRR
    bool UsesButtonFace = false; // the system's button-face colour instead of Color
    Bevel BevelOuter = Bevel::Raised;
    Bevel BevelInner = Bevel::None;
    int BevelWidth = 1;
    int BorderWidth = 0;
    bool SunkenEdge = false; // a 2-pixel window edge outside the bevels
    int Tag = 0;

    static constexpr int sunkenEdgeWidth = 2;

    void setColor(quint32 color);
    // Edge, outer bevel, border and inner bevel together: where the panel's inner area begins.
    int frameThickness() const;

    // A panel the learner clicks: it takes the focus by Tab and shows it, and
    // Space or Return then does what a click does.
    void setPressable(bool pressable);
    bool isPressable() const { return pressable_; }
    // Whether the learner sees the focus on it: it came there by the keyboard.
    bool focusShown() const { return focusCue_.shown; }

    // One of a set of which one is chosen: screen readers say whether it is.
    // Its colour shows it; the checked state only tells.
    void setCheckable(bool checkable) { checkable_ = checkable; }
    bool isCheckable() const { return checkable_; }
    void setChecked(bool checked);
    bool isChecked() const { return checked_; }

public slots:
    void activate() { emit clicked(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    ClickOnRelease click_;
    bool pressable_ = false;
    bool checkable_ = false;
    bool checked_ = false;
    FocusCue focusCue_;
};
