#!/usr/bin/env bash
# The end of a session ends the program: SIGTERM, SIGINT and SIGHUP, each sent while the setup
# window has an unsaved change, end the real program within 2 seconds with status 0, asking
# nothing; the change is discarded and the settings are written as at every exit. Runs on a
# private Xvfb desktop with openbox and tint2; every wait is bounded.
#   session_end.sh PATH-TO-CHRONELLE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
panel=tint2
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"

app_dir=$work/app
mkdir -m 700 "$app_dir" "$work/runtime"
cp "$exe" "$app_dir/chronelle"
# shellcheck source=program.sh
source "$here/program.sh"
wait_for_panel

for signal in TERM INT HUP; do
    # No clock window; the clock's place is what the program writes back at exit.
    python3 "$here/../../bench/clock/write_config.py" "$app_dir/Config.cfg" ShowMode=3 ClockLeft=0
    start_program
    open_setup "" || break
    # An unsaved change: Showing > Stopwatch (Alt+S opens the menu at its first item).
    xdotool key alt+s
    sleep 0.3
    xdotool key Down Return
    sleep 0.3
    started=$(date +%s%N)
    kill -"$signal" "$app"
    for _ in $(seq 20); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    took=$((($(date +%s%N) - started) / 1000000))
    status=running
    kill -0 "$app" 2>/dev/null || { status=0; wait "$app" 2>/dev/null || status=$?; }
    check "SIG$signal: the program ends within 2 s (took $took ms)" equal "$status" 0
    [[ $status == running ]] && kill_program
    # Byte 8 of the record is ShowMode: still 3, the stopwatch was never saved.
    mode=$(od -An -tu1 -j8 -N1 "$app_dir/Config.cfg" | tr -d ' ')
    check "SIG$signal: the unsaved change is discarded" equal "$mode" 3
    check "SIG$signal: the settings file is whole" equal "$(stat -c %s "$app_dir/Config.cfg")" 68
    grep -q "unsaved changes are discarded" "$work/log" ||
        fail "SIG$signal: the discarded changes are not logged"
    : >"$work/log"
done
(( failures == 0 )) || tail -30 "$work/log"
exit $((failures > 0))
