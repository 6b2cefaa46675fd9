#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Velisk needs: "run" for building and running it,
# "package" adds what making its Debian package needs,
# "test" adds what the test suite drives (X server, sound server, screenshots,
# the validators of the installed files and of the package),
# "tools" what regenerating the data needs.
# Goes straight on when everything is already there.
set -eu

RUN_PACKAGES="build-essential cmake ninja-build pkgconf qt6-base-dev qt6-svg-dev \
qt6-multimedia-dev qt6-qpa-plugins libqt6svg6 libgl-dev libpulse0 fonts-liberation \
qt6-translations-l10n"
TEST_PACKAGES="xvfb xauth xdotool x11-utils x11-apps imagemagick sox \
pulseaudio pulseaudio-utils openbox libxcb-damage0-dev libxcb-xtest0-dev \
x11-xkb-utils strace man-db desktop-file-utils appstream lintian poppler-utils \
weston qt6-wayland \
at-spi2-core dbus python3 python3-pyatspi \
clang-format clang libclang-rt-14-dev"
# For "make package" (CPack's DEB generator, its shlibdeps) and the tests of the package.
PACKAGE_PACKAGES="dpkg-dev file"
# Only for regenerating the data in data/ (see tools/), and for make tidy.
TOOL_PACKAGES="espeak-ng festival festvox-ru sox fonts-dejavu-core clang-tidy"

case "${1:-run}" in
    run) wanted="$RUN_PACKAGES" ;;
    test) wanted="$RUN_PACKAGES $TEST_PACKAGES $PACKAGE_PACKAGES" ;;
    package) wanted="$RUN_PACKAGES $PACKAGE_PACKAGES" ;;
    tools) wanted="$RUN_PACKAGES $TOOL_PACKAGES" ;;
    *) echo "usage: $0 [run|test|package|tools]" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ "${1:-run}" = tools ] && ! command -v npm >/dev/null 2>&1; then
    missing="$missing npm"
fi

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
