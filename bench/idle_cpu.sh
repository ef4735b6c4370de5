#!/bin/sh
# Idle cost of the running main program: starts build/bin/Skyloom6 headless with a fresh home,
# lets it settle, then reads its CPU time from /proc/<pid>/stat over a window (60 s unless
# given) and prints the share of one core. The goal is below 0.5 %.
#   bench/idle_cpu.sh [seconds]
set -eu
cd "$(dirname "$0")/.."
BIN=${BUILD_DIR:-build}/bin/Skyloom6
WINDOW=${1:-60}
[ -x "$BIN" ] || { echo "build Skyloom6 first (scripts/build.sh)" >&2; exit 1; }

HOME_DIR=$(mktemp -d)
env -u DISPLAY HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
    XDG_DATA_HOME="$HOME_DIR/.local/share" QT_QPA_PLATFORM=offscreen \
    SKYLOOM_SITE_BASE=http://127.0.0.1:9 "$BIN" >/dev/null 2>&1 &
PID=$!
trap 'kill $PID 2>/dev/null; wait $PID 2>/dev/null; rm -rf "$HOME_DIR"' EXIT INT TERM

# Fields 14 and 15 of /proc/<pid>/stat: user and system time in clock ticks. The command name
# (field 2) may hold blanks, so count from the text after its closing parenthesis.
ticks() { sed 's/^.*) //' "/proc/$PID/stat" | awk '{ print $12 + $13 }'; }

sleep 5
before=$(ticks)
sleep "$WINDOW"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$WINDOW" 'BEGIN {
    share = (a - b) / hz / s * 100
    printf "Skyloom6 idle: %.3f %% of one core over %d s (goal: below 0.5 %%)\n", share, s
    exit share < 0.5 ? 0 : 1
}'
