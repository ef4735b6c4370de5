#!/bin/sh
# Idle cost of the running main program: starts build/bin/Skyloom6 with a fresh home on its
# own Xvfb (its windows and hot-key poll on a real X server), lets it settle, then reads its
# CPU time from /proc/<pid>/stat over a window (60 s unless given) and prints the share of
# one core, its resident memory and how often it woke (voluntary context switches).
# Goals: at most 0.05 % of one core and 50 MB resident.
#   bench/idle_cpu.sh [seconds]
set -eu
cd "$(dirname "$0")/.."
BIN=${SKYLOOM6:-${BUILD_DIR:-build}/bin/Skyloom6}
WINDOW=${1:-60}
[ -x "$BIN" ] || { echo "build Skyloom6 first (scripts/build.sh)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb not installed (scripts/setup.sh installs it)" >&2; exit 1; }

HOME_DIR=$(mktemp -d)
FIFO="$HOME_DIR/displayfd"
mkfifo "$FIFO"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$FIFO" >/dev/null 2>&1 &
XPID=$!
read -r NUMBER <"$FIFO"
env -u WAYLAND_DISPLAY DISPLAY=":$NUMBER" HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
    XDG_DATA_HOME="$HOME_DIR/.local/share" QT_QPA_PLATFORM=xcb \
    SKYLOOM_SITE_BASE=http://127.0.0.1:9 "$BIN" >/dev/null 2>&1 &
PID=$!
trap 'kill $PID 2>/dev/null; wait $PID 2>/dev/null || true; kill $XPID 2>/dev/null || true; rm -rf "$HOME_DIR"' EXIT INT TERM

# Fields 14 and 15 of /proc/<pid>/stat: user and system time in clock ticks. The command name
# (field 2) may hold blanks, so count from the text after its closing parenthesis.
ticks() { sed 's/^.*) //' "/proc/$PID/stat" | awk '{ print $12 + $13 }'; }
switches() {
    cat /proc/"$PID"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'
}

sleep 5
before=$(ticks)
woken=$(switches)
sleep "$WINDOW"
after=$(ticks)
wakes=$(($(switches) - woken))
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$PID/status")
hz=$(getconf CLK_TCK)
awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$WINDOW" -v rss="$rss" -v w="$wakes" 'BEGIN {
    share = (a - b) / hz / s * 100
    printf "Skyloom6 idle: %.3f %% of one core over %d s (goal: at most 0.05 %%), ", share, s
    printf "%.1f MB resident (goal: at most 50 MB), %.1f wake-ups a second\n", rss / 1024, w / s
    exit share <= 0.05 && rss <= 50 * 1024 ? 0 : 1
}'
