#!/bin/sh
# A randomised run of the program on its own Xvfb with a window manager and a tray host: windows
# opened and closed, buttons pressed and menu entries chosen at random while the web service
# answers slowly, then Quit. Fails on a crash, a non-zero exit or a sanitizer report, printing
# the seed and every action. The same seed repeats the same actions.
#   scripts/random-waits.sh [seed] [seconds]     (build with scripts/sanitize.sh first;
#                                                 BUILD_DIR picks another build, default build-asan)
set -u
cd "$(dirname "$0")/.."
SEED=${1:-$(date +%s)}
SECONDS_TO_RUN=${2:-180}
BUILD_DIR=${BUILD_DIR:-build-asan}
PROGRAM="$PWD/$BUILD_DIR/bin/waitscenario"
[ -x "$PROGRAM" ] || { echo "no $PROGRAM: build it first (scripts/sanitize.sh)"; exit 2; }

WORK=$(mktemp -d)
DISPLAY_NUMBER=$((200 + $$ % 500))
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Runs the command until it succeeds, for at most ten seconds.
wait_until() {
    tries=0
    until "$@" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 200 ] || { echo "gave up waiting for: $*"; exit 2; }
        sleep 0.05
    done
}

Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
wait_until xdpyinfo -display ":$DISPLAY_NUMBER"
HOME="$WORK" DISPLAY=":$DISPLAY_NUMBER" openbox >/dev/null 2>&1 &
WM=$!
HOME="$WORK" DISPLAY=":$DISPLAY_NUMBER" tint2 >/dev/null 2>&1 &
TRAY=$!
# The window manager announces itself on the root; the tray host shows its panel.
wait_until sh -c "xprop -display :$DISPLAY_NUMBER -root _NET_SUPPORTING_WM_CHECK | grep -q window"
wait_until env DISPLAY=":$DISPLAY_NUMBER" xdotool search --limit 1 --class tint2

DATA="$WORK/Documents/Skyloom"
mkdir -p "$DATA/categories" "$WORK/runtime"
chmod 700 "$WORK/runtime"
printf 'Sky{}1{}0{}{}{}0{}{}{}{}False{}0{}{}0{}{}{}{}\n' > "$DATA/categories/categories.lst"

env HOME="$WORK" XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/.config" \
    XDG_DATA_HOME="$WORK/.local/share" XDG_DOCUMENTS_DIR="$WORK/Documents" DISPLAY=":$DISPLAY_NUMBER" QT_QPA_PLATFORM=xcb \
    SKYLOOM_SITE_BASE=http://127.0.0.1:9 BROWSER=true \
    timeout $((SECONDS_TO_RUN + 120)) "$PROGRAM" random "$SEED" "$SECONDS_TO_RUN" \
    >"$WORK/run.log" 2>&1
STATUS=$?

kill "$TRAY" "$WM" 2>/dev/null
kill "$XVFB" 2>/dev/null
wait "$XVFB" 2>/dev/null

if [ "$STATUS" -ne 0 ] || grep -q -e "Sanitizer" -e "runtime error" "$WORK/run.log"; then
    grep -v "XDG_RUNTIME_DIR" "$WORK/run.log"
    echo "random run FAILED: seed $SEED, $SECONDS_TO_RUN s, exit status $STATUS"
    echo "repeat with: scripts/random-waits.sh $SEED $SECONDS_TO_RUN"
    rm -rf "$WORK"
    exit 1
fi
echo "random run passed: seed $SEED, $SECONDS_TO_RUN s, $(grep -c '^waitscenario: ' "$WORK/run.log") lines of actions"
rm -rf "$WORK"
