#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Removes what scripts/install.sh wrote, as its manifest lists it: the files
# and links, then the folders it made once they are empty (a folder where
# something else was put since stays, with that), then the manifest.
# Usage: scripts/uninstall.sh MANIFEST_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 MANIFEST_DIR" >&2
    exit 2
fi
manifest=$1
if [ ! -f "$manifest/files.txt" ]; then
    echo "$0: nothing was installed from here: $manifest/files.txt is missing" >&2
    exit 1
fi

xargs -r -d '\n' rm -f -- <"$manifest/files.txt"
while IFS= read -r folder; do
    if [ -d "$folder" ]; then rmdir --ignore-fail-on-non-empty -- "$folder"; fi
done <"$manifest/folders.txt"
rm -f -- "$manifest/files.txt" "$manifest/folders.txt"
rmdir --ignore-fail-on-non-empty -- "$manifest"
