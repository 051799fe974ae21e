#!/usr/bin/env bash
# The real program on a private Xvfb desktop with openbox and no panel at all (GNOME without an
# AppIndicator extension, a bare window manager): starting it again opens the running copy's setup
# window, the way in where there is no tray icon to click; --setup (the menu entry's action) opens
# it too, and brings an open one to the front rather than a second. Screenshots go to
# /tmp/e2e-shots.
#   no_tray.sh PATH-TO-CHRONELLE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v import >/dev/null || { echo "SKIP: import is not installed"; exit 77; }
panel=
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"
# shellcheck source=x11_checks.sh
source "$here/x11_checks.sh"
shots=/tmp/e2e-shots
mkdir -p "$shots"

dir=$work/case
mkdir -m 700 "$dir" "$dir/app" "$dir/runtime"
cp "$exe" "$dir/app/chronelle"
python3 "$here/../../bench/clock/write_config.py" "$dir/app/Config.cfg" ShowMode=0 ClockLeft=300 \
    ClockTop=200
run() {
    status=0
    XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb timeout 20 "$dir/app/chronelle" "$@" \
        >"$work/out" 2>"$work/err" || status=$?
}
setup_windows() {
    xdotool search --all --onlyvisible --pid "$first" --name '^Chronelle 1.0 Setup Program$' \
        2>/dev/null | wc -l
}

XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb "$dir/app/chronelle" >>"$work/log" 2>&1 &
first=$!
pids+=("$first")
check "the clock window shows" test -n "$(find_window "$first" 'Zoze Rizur')"
check "no setup window at first" equal "$(setup_windows)" 0

run
check "started again: ends with status 0" equal "$status" 0
setup=$(find_window "$first" 'Chronelle 1.0 Setup Program')
check "started again: the running copy opens its setup window" test -n "$setup"
sleep 0.5
import -window root "$shots/no-tray-second-start.png"

run --setup
check "--setup: status 0" equal "$status" 0
sleep 0.5
check "--setup: still one setup window" equal "$(setup_windows)" 1
[[ -n "$setup" ]] && wmctrl -ic "$setup"
check "the setup window closes" gone "$setup"
run --setup
check "--setup after it closed: the setup window again" \
    test -n "$(find_window "$first" 'Chronelle 1.0 Setup Program')"

stop "$first"
check "SIGTERM: the program ends" test "$status" != running
if ((failures > 0)); then
    echo "--- log"
    cat "$work/log" 2>/dev/null || true
fi
exit $((failures > 0))
