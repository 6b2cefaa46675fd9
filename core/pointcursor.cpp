// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pointcursor.h"

#include "core/numbers.h"

qint32 PointCursor::next()
{
    const qsizetype start = position_;
    while (position_ < line_.size() && line_[position_] != ' ')
        ++position_;
    // A view into the line: the per-dot path allocates nothing.
    const QByteArrayView text = start < line_.size()
                                    ? QByteArrayView(line_).sliced(start, position_ - start)
                                    : QByteArrayView();
    ++position_;
    return parseInteger(text);
}
