// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Walks a point line "x1 y1 x2 y2 " one number at a time, converting each
// number only when it is asked for. A number ends at the next space; a second
// space in a row, a space at the start or a line run out of numbers gives an
// empty number, which fails to convert. A last number with no space after it
// is read whole.
class PointCursor
{
public:
    explicit PointCursor(QByteArray line) : line_(std::move(line)) {}

    // Throws ConversionError with the number's text.
    qint32 next();

private:
    QByteArray line_;
    qsizetype position_ = 0;
};
