#!/bin/sh
# Builds everything and starts the main program.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
BIN=${BUILD_DIR:-build}/bin
for program in Skyloom6 SLProc; do
    if [ -x "$BIN/$program" ]; then
        exec "$BIN/$program" "$@"
    fi
done
echo "No program has been built yet." >&2
exit 1
