#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of one commit twice, from two clones in folders of
# different names and depths, with different umasks and time zones, and
# compares the two .debs byte for byte; then checks the package
# (scripts/check-package.sh).
# Usage: scripts/check-reproducible.sh [COMMIT]   (HEAD by default; JOBS=n)
set -euo pipefail

source=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$source" rev-parse "${1:-HEAD}")
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
first=$work/a
second=$work/elsewhere/a-clone-of-another-name

build() { # clone umask time-zone
    git clone -q --no-checkout "$source" "$1"
    git -C "$1" checkout -q "$commit"
    (cd "$1" && umask "$2" && TZ=$3 scripts/build-package.sh build/package "$jobs") \
        >"$1.log" 2>&1 || { tail -40 "$1.log" >&2; return 1; }
}
build "$first" 022 UTC &
one=$!
build "$second" 077 Pacific/Kiritimati &
two=$!
built=0
wait $one || built=1
wait $two || built=1
if [ $built -ne 0 ]; then
    echo "a build failed; the clones are kept in $work" >&2
    exit 1
fi

a=$(echo "$first"/build/package/*.deb)
b=$(echo "$second"/build/package/*.deb)
if cmp -s "$a" "$b"; then
    echo "reproducible: $(basename "$a") built twice, byte for byte the same" \
        "(sha256 $(sha256sum "$a" | cut -c1-16)...)"
    status=0
else
    echo "NOT reproducible: $a and $b differ; kept in $work" >&2
    for deb in "$a" "$b"; do
        mkdir -p "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
    done
    diff -r "$a.x" "$b.x" | head -20 >&2 || true
    exit 1
fi
"$source"/scripts/check-package.sh "$a" || status=1
rm -rf "$work"
exit $status
