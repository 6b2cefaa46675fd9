// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a voice, checked before the player would be given it.
#include "core/wavefile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    wavefile::isPlayable(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
