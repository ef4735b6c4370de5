#!/bin/sh
# Installs the Debian packages the project builds, runs and tests with.
# Does nothing when they are all present.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config clang-format
qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins
libboost-context-dev
libx11-dev libxinerama-dev libjpeg62-turbo-dev libpng-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-dejavu-core fonts-liberation
xvfb xserver-xephyr xdotool x11-apps x11-utils x11-xserver-utils
twm openbox tint2 xfonts-base
dbus-daemon desktop-file-utils acl util-linux
imagemagick libimage-exiftool-perl exiv2
libvips-tools libjpeg-turbo-progs time
clang libclang-rt-14-dev python3-clang-14 libclang-14-dev
libexiv2-dev
python3
locales
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

# A comma-decimal locale, for the tests that format numbers under one.
if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
