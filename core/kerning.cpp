// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/kerning.h"

#include <array>

namespace {

constexpr quint8 firstCode = 184; // ё

// Indexed by code - 184, up to я (255).
constexpr std::array<qint8, 72> table = [] {
    std::array<qint8, 72> values{};
    auto set = [&values](int code, int value) {
        values[std::size_t(code - firstCode)] = qint8(value);
    };
    set(184, -2);  // ё
    set(228, -3);  // д
    set(229, -2);  // е
    set(230, -1);  // ж
    set(231, -8);  // з
    set(235, -4);  // л
    set(236, -4);  // м
    set(240, -12); // р
    set(241, -2);  // с
    set(242, -1);  // т
    set(243, -4);  // у
    set(244, -2);  // ф
    set(246, -1);  // ц
    set(247, -1);  // ч
    set(248, -1);  // ш
    set(249, -1);  // щ
    set(251, -1);  // ы
    set(252, -1);  // ь
    set(253, -1);  // э
    set(254, -1);  // ю
    set(255, -4);  // я
    return values;
}();

} // namespace

int kerning(quint8 code)
{
    return code >= firstCode ? table[code - firstCode] : 0;
}
