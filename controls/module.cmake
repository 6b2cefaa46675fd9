# SPDX-License-Identifier: GPL-3.0-or-later
# Writes MODULE.check beside MODULE: the size and SHA-256 the loader checks
# the module against before it maps any of it (controls/module.cpp).
# cmake -DMODULE=<path> -P module.cmake
if(NOT EXISTS "${MODULE}")
    message(FATAL_ERROR "no module ${MODULE}")
endif()
file(SIZE "${MODULE}" size)
file(SHA256 "${MODULE}" sha256)
file(WRITE "${MODULE}.check" "size ${size}\nsha256 ${sha256}\n")
