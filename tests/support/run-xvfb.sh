#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under an X server of its own with a window manager, as on a
# learner's desktop. The server picks a free display itself (-displayfd), so
# tests started side by side never share one. VELISK_NO_WM=1 leaves the
# window manager out.
set -u
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${VELISK_XVFB_SCREEN:-1024x768x24}" -nolisten tcp \
    3>"$dir/display" 2>"$dir/log" &
server=$!
manager=""
trap '[ -n "$manager" ] && kill "$manager" 2>/dev/null; kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
wait_for() {
    tries=0
    until eval "$1"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ] || ! kill -0 "$2" 2>/dev/null; then
            echo "$3 did not start:" >&2
            cat "$dir/log" >&2
            exit 1
        fi
        sleep 0.05
    done
}
wait_for '[ -s "$dir/display" ]' "$server" Xvfb
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY
if [ "${VELISK_NO_WM:-0}" != 1 ]; then
    # The desktop's own configuration without its bindings on the desktop and
    # the keys: a click beside a window opens no menu (whose next click would
    # start a program), and every key a test types reaches the program.
    sed -e '/<context name="Root">/,/<\/context>/d' \
        -e '/<keyboard>/,/<\/keyboard>/{/<keyboard>/!{/<\/keyboard>/!d}}' \
        /etc/xdg/openbox/rc.xml >"$dir/openbox.xml"
    # Its log and caches in this server's own folder: managers of servers
    # started side by side share nothing, and the tester's home stays clean.
    XDG_CACHE_HOME="$dir/cache" XDG_CONFIG_HOME="$dir/config" \
        openbox --sm-disable --config-file "$dir/openbox.xml" >>"$dir/log" 2>&1 &
    manager=$!
    # The manager is ready once it has claimed the screen.
    wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' "$manager" openbox
fi
"$@"
