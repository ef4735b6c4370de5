#!/bin/sh
# Builds everything and runs every benchmark.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
for b in "${BUILD_DIR:-build}"/bench/*_bench; do
    [ -x "$b" ] && "$b"
done
