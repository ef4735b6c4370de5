#!/bin/sh
# Installs what is missing, configures (Ninja) and builds everything into build/.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -G Ninja -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
        -DSKYLOOM_WERROR=ON
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
