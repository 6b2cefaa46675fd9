// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pointcursor.h"

#include "core/numbers.h"

qint32 PointCursor::next()
{
    const qsizetype start = position_;
    while (position_ < line_.size() && line_[position_] != ' ')
        ++position_;
    const QByteArray text =
        start < line_.size() ? line_.sliced(start, position_ - start) : QByteArray();
    ++position_;
    return parseInteger(text);
}
