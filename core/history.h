// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/strokechecker.h"

#include <QString>

// The faults of a missed stroke as the progress file keeps them, and as a
// teacher reads them.
namespace history {

// A short stable name ("sens", "forme"…); empty for none or a click.
QString storedFault(strokecheck::Fault fault);

// What a stored fault says, in French (« sens du trait »); a name this
// version does not know is given as it is.
QString faultLabel(const QString &stored);

} // namespace history
