#!/usr/bin/env bash
# The clock window shows where its settings put it, under a real window manager: the program is
# started on a private Xvfb desktop with openbox, with a prepared Config.cfg, and the window's
# place is read back from the X server. A window that gives no position of its own is centred by
# openbox, so this catches a clock that forgets to say where it goes.
#   clock_position.sh PATH-TO-CHRONELLE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"

failures=0
# stored left, stored top, analog (1) or digital (0), expected left, expected top
while read -r left top analog wantX wantY; do
    dir=$work/run-$left-$top-$analog
    mkdir -m 700 "$dir" "$dir/runtime"
    cp "$exe" "$dir/chronelle"
    python3 "$here/../../bench/clock/write_config.py" "$dir/Config.cfg" ClockLeft="$left" \
        ClockTop="$top" ShowMode=0 PointerStyle="$analog" ShowSecond=1
    XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb "$dir/chronelle" >/dev/null 2>&1 &
    pid=$!
    wid=
    for _ in $(seq 100); do
        wid=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Zoze Rizur$' 2>/dev/null | head -1) || true
        [[ -n "$wid" ]] && break
        sleep 0.1
    done
    got=none
    if [[ -n "$wid" ]]; then
        sleep 0.3 # let the window manager finish placing it
        got=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}')
    fi
    if [[ "$got" == "$wantX,$wantY" ]]; then
        echo "PASS: stored $left,$top shown at $got"
    else
        echo "FAIL: stored $left,$top: expected $wantX,$wantY, got $got"
        failures=$((failures + 1))
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done <<'CASES'
0 0 1 0 0
0 0 0 0 0
600 300 1 600 300
1000 40 0 880 40
10 700 1 10 638
894 638 1 894 638
-5 -5 1 0 0
CASES
exit $((failures > 0))
