#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built .deb as a distribution would take it: its desktop entry and
# metainfo pass their validators, and lintian reports no error and no
# hardening tag (its warnings are printed).
# Usage: scripts/check-package.sh PACKAGE.deb
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
status=0

desktop-file-validate "$root"/usr/share/applications/*.desktop || status=1
appstreamcli validate --pedantic --no-net --no-color "$root"/usr/share/metainfo/*.metainfo.xml \
    || status=1

report=$(lintian --no-tag-display-limit --info "$deb" 2>&1) || true
tags=$(printf '%s\n' "$report" | grep -E '^[EWIPX]: ' || true)
[ -z "$tags" ] || printf '%s\n' "$tags"
if printf '%s\n' "$tags" | grep -qE '^E: |hardening-'; then
    echo "lintian: an error or a hardening tag" >&2
    status=1
fi
echo "lintian: $(printf '%s\n' "$tags" | grep -c '^E: ') errors," \
    "$(printf '%s\n' "$tags" | grep -c '^W: ') warnings," \
    "$(printf '%s\n' "$tags" | grep -c 'hardening-') hardening tags"
exit $status
