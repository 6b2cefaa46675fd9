#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Redraws the note pictures data/notes/168.bmp, 192.bmp … 223.bmp from the
# table data/notes/notes.tsv, the stroke font data/fonts/AnimSans.pol and the
# DejaVu fonts installed by the set-up script.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/${BUILD:-build}"
fonts=/usr/share/fonts/truetype/dejavu

"$root/scripts/setup-debian.sh" tools

# Built on its own, so that work in progress elsewhere in the tree cannot stop it.
tool_build="$build/notes-tool"
cmake -S "$root/tools/notes" -B "$tool_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$tool_build" --target velisk_notes

# Written aside first, so a failure leaves the committed pictures as they were.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$tool_build/tools/velisk_notes" --table "$root/data/notes/notes.tsv" \
    --font "$root/data/fonts/AnimSans.pol" --fonts "$fonts" --out "$out"
rm -f "$root"/data/notes/*.bmp
mv "$out"/*.bmp "$root/data/notes/"
echo "Note pictures written to data/notes/"
