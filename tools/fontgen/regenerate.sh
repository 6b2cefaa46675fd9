#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the letter models (data/letters/letters.txt), the five stroke fonts
# drawn from them into data/fonts and their review pictures into docs/, from
# the handwriting font Marck Script, tools/fontgen/hints.txt and the teacher's
# corrections in data/letters/corrections.txt.
#   regenerate.sh          rewrite data/fonts and the pictures
#   regenerate.sh --check  regenerate into a temporary folder and compare with
#                          the committed fonts; exits 1 on any difference
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac

package=@expo-google-fonts/marck-script
version=0.4.1
integrity=sha512-XviOmsArWFWb4gjTH12r80hGcQEK++KKH2hSW/j4YvvfRavpce+jZA0Q9m0E2XBsWpDH5gwKDjfDOk5xbJXEfQ==
cache="$here/.cache"
tarball="$cache/expo-google-fonts-marck-script-$version.tgz"
source_font="$cache/package/400Regular/MarckScript_400Regular.ttf"
fonts="AnimSans.pol AnimSans1.pol AnimSans2.pol AnimAvec.pol AnimPonctu.pol"
corrections="$root/data/letters/corrections.txt"

"$root/scripts/setup-debian.sh" tools

mkdir -p "$cache"
if [ ! -f "$tarball" ]; then
    (cd "$cache" && npm pack "$package@$version" --silent >/dev/null)
fi
actual="sha512-$(node -e 'const c=require("crypto"),f=require("fs");process.stdout.write(c.createHash("sha512").update(f.readFileSync(process.argv[1])).digest("base64"))' "$tarball")"
if [ "$actual" != "$integrity" ]; then
    echo "regenerate.sh: $tarball does not match the pinned checksum; removed" >&2
    rm -f "$tarball"
    exit 1
fi
rm -rf "$cache/package"
tar -xzf "$tarball" -C "$cache"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fontgen
fontgen="$build/tools/fontgen/fontgen"

if [ "${1:-}" = --check ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    "$fontgen" "$source_font" "$here/hints.txt" "$out" --corrections "$corrections" \
        --letters "$out/letters.txt"
    status=0
    if ! cmp -s "$out/letters.txt" "$root/data/letters/letters.txt"; then
        echo "regenerate.sh: letters.txt differs from the committed data/letters/letters.txt" >&2
        status=1
    fi
    for font in $fonts; do
        if ! cmp -s "$out/$font" "$root/data/fonts/$font"; then
            echo "regenerate.sh: $font differs from the committed data/fonts/$font" >&2
            status=1
        fi
    done
    [ $status -eq 0 ] && echo "The committed fonts are up to date."
    exit $status
fi

mkdir -p "$root/data/letters"
"$fontgen" "$source_font" "$here/hints.txt" "$root/data/fonts" --corrections "$corrections" \
    --letters "$root/data/letters/letters.txt" --sheets "$root/docs/fonts"
cp "$cache/package/LICENSE_FONT" "$root/data/fonts/OFL.txt"
echo "Wrote data/letters/letters.txt, $fonts into data/fonts and the review pictures into docs/."
