// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a note picture.
#include "controls/notepicture.h"
#include "core/errors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        decodeNotePicture(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const VeliskError &) {
    }
    return 0;
}
