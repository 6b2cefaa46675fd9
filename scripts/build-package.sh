#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in a build tree of its own, as a distribution
# would: Debian's build flags (hardening included), no build path in the
# binaries, the time of the last commit as every time stamp, so that the same
# commit gives the same .deb byte for byte wherever it is built.
# Usage: scripts/build-package.sh BUILD_DIR [JOBS] [CMAKE_ARGS...]
#   e.g. scripts/build-package.sh build/package 6 -DVELISK_HOMEPAGE=https://...
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [JOBS] [CMAKE_ARGS...]" >&2
    exit 2
fi
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "$1")
jobs=${2:-$(nproc)}
shift $(($# < 2 ? $# : 2))

cd "$source"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
export LC_ALL=C.UTF-8 TZ=UTC
umask 022
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The source and the build tree as they are named inside the package's
# binaries; the later, longer map wins for a build tree inside the source.
cxxflags="$cxxflags -ffile-prefix-map=$source=. -ffile-prefix-map=$build=build"

# Optimisation and debug information come from Debian's flags alone.
cmake -S "$source" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-DNDEBUG \
    "-DCMAKE_CXX_FLAGS=$cxxflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    "$@"
cmake --build "$build" -j "$jobs" --target velisk_program
rm -f "$build"/*.deb
(cd "$build" && cpack)
ls "$build"/*.deb
