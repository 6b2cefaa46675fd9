#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built tree into a prefix, and keeps in MANIFEST_DIR what
# uninstall.sh is to remove: files.txt, every file and link written, and
# folders.txt, the folders this install made, deepest first. Folders that were
# there before are not listed, so an uninstall leaves them.
# Usage: scripts/install.sh BUILD_DIR PREFIX MANIFEST_DIR   (DESTDIR is honoured)
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 BUILD_DIR PREFIX MANIFEST_DIR" >&2
    exit 2
fi
build=$1
prefix=$(realpath -m -- "$2")
manifest=$3
root=${DESTDIR:-}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Into a stage first, to know every path before anything is written.
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null

mkdir -p -- "$manifest"
made=$manifest/folders.txt
{
    # Made by an earlier install from here: still ours to remove.
    if [ -f "$made" ]; then cat -- "$made"; fi
    (cd "$stage" && find . -mindepth 1 -type d) | sed 's|^\.||' | while IFS= read -r folder; do
        [ -d "$root$folder" ] || printf '%s\n' "$root$folder"
    done
} | LC_ALL=C sort -ru >"$made.new"
(cd "$stage" && find . ! -type d) | sed "s|^\.|$root|" | LC_ALL=C sort >"$manifest/files.new"
# Recorded before the install, so a failing one can still be removed.
mv -- "$made.new" "$made"
if [ -f "$manifest/files.txt" ]; then
    LC_ALL=C sort -u -o "$manifest/files.new" -- "$manifest/files.new" "$manifest/files.txt"
fi
mv -- "$manifest/files.new" "$manifest/files.txt"

cmake --install "$build" --prefix "$prefix"
