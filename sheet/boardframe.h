#pragma once

#include "board/panel.h"

// The frame of the word board: a panel with a 2-pixel sunken window edge
// round its bevels.
class BoardFrame : public TPanel
{
public:
    static constexpr int edgeWidth = 2;

    explicit BoardFrame(QWidget *parent = nullptr) : TPanel(parent) {}

    // Where the frame's inner area begins, the window edge included.
    int innerOffset() const { return edgeWidth + frameThickness(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
