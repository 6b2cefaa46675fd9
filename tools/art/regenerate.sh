#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Redraws the main window's pictures, data/art/*.png, and their contact sheet
# docs/art.png, from the Twemoji SVGs and the Liberation font files; and the
# program's icons, data/icons/hicolor/, from code alone.
# The same sources give the same files, byte for byte.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/${BUILD:-build}"
cache="$root/tools/art/.cache"
version=15.0.0
integrity="sha512-ZSPef2B6nBaYnfgdTbAy4jgW95o7pi2xPGwGCU+WMTxo7J6B1lMPTWwSq/wTuiMq+N0khQ90CcvYp1wFoQpo/w=="
tarball="$cache/twemoji-svg-$version.tgz"
svg="$cache/svg-$version"
fonts=/usr/share/fonts/truetype/liberation

"$root/scripts/setup-debian.sh" tools

integrity_of() {
    node -e 'const c = require("crypto"), f = require("fs");
        process.stdout.write("sha512-" + c.createHash("sha512").update(f.readFileSync(process.argv[1])).digest("base64"));' "$1"
}

if [ ! -f "$tarball" ] || [ "$(integrity_of "$tarball")" != "$integrity" ]; then
    mkdir -p "$cache"
    rm -f "$tarball"
    (cd "$cache" && npm pack --silent "@twemoji/svg@$version" >/dev/null)
    if [ "$(integrity_of "$tarball")" != "$integrity" ]; then
        echo "regenerate.sh: @twemoji/svg@$version does not have the expected checksum" >&2
        rm -f "$tarball"
        exit 1
    fi
    rm -rf "$svg"
fi
if [ ! -d "$svg" ]; then
    mkdir -p "$svg.partial"
    tar -xzf "$tarball" -C "$svg.partial" --strip-components=1
    mv "$svg.partial" "$svg"
fi

# Built on its own, so that work in progress elsewhere in the tree cannot stop it.
tool_build="$build/art-tool"
cmake -S "$root/tools/art" -B "$tool_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$tool_build" --target velisk_art

# Written aside first, so a failure leaves the committed pictures as they were.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$tool_build/tools/velisk_art" --svg "$svg" --fonts "$fonts" \
    --out "$out" --sheet "$out/art.png.sheet" --icons "$out/icons"
rm -rf "$root/data/icons/hicolor"
mkdir -p "$root/data/icons"
mv "$out/icons/hicolor" "$root/data/icons/"
rmdir "$out/icons"
mkdir -p "$root/data/art" "$root/docs"
mv "$out/art.png.sheet" "$root/docs/art.png"
rm -f "$root"/data/art/*.png
mv "$out"/*.png "$root/data/art/"
echo "Pictures written to data/art/, contact sheet to docs/art.png, icons to data/icons/"
