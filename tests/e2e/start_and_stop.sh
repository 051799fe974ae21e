#!/usr/bin/env bash
# The real program's start and end on a private Xvfb desktop with openbox and a tint2 panel (its
# notification area holds the tray icon): a first start without files, a short and a long
# Config.cfg, a second copy, the settings written on SIGTERM, and ShowMode 3 without a clock
# window. Windows are found and read with xdotool, xwininfo and xprop; every wait is bounded.
#   start_and_stop.sh PATH-TO-CHRONELLE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
panel=tint2
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"
# shellcheck source=x11_checks.sh
source "$here/x11_checks.sh"

# A case folder: app/ holds the executable (its folder is private, so the program keeps its files
# there) and runtime/ the single-instance lock. Prints the folder.
new_case() {
    local dir=$work/$1
    mkdir -m 700 "$dir" "$dir/app" "$dir/runtime"
    cp "$exe" "$dir/app/chronelle"
    echo "$dir"
}
# start DIR: starts the case's program in the background; its pid is in `pid`.
start() {
    XDG_RUNTIME_DIR=$1/runtime QT_QPA_PLATFORM=xcb "$1/app/chronelle" >>"$1/log" 2>&1 &
    pid=$!
    pids+=("$pid")
}
# Every file of the case (but the programs' output, which the check keeps there) and of the
# per-user folders, with size, time and mode.
snapshot() {
    find "$1" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" ! -path "$1/log" -printf '%p %s %T@ %m\n' \
        2>/dev/null | sort
}

wait_for_panel

# --- A first start without files, a second copy, then SIGTERM -------------------------------
dir=$(new_case first)
start "$dir"
first=$pid
clock=$(find_window "$first" 'Zoze Rizur')
check "no files: the clock window opens" test -n "$clock"
if [[ -n "$clock" ]]; then
    sleep 0.3 # let the window manager finish placing it
    check "no files: digital clock at 0,0, 96 x 21" equal "$(geometry "$clock")" "0,0 96x21"
    check "no files: the clock window has no taskbar entry" has_state "$clock" SKIP_TASKBAR
    check "no files: the clock window is out of the pager" has_state "$clock" SKIP_PAGER
fi
check "no files: the tray icon is in the panel" test -n "$(find_desktop_window "$first" NORMAL)"

before=$(snapshot "$dir")
start "$dir"
second=$pid
ended "$second"
check "second copy: ends by itself with status 0" equal "$status" 0
check "second copy: the first one still runs" kill -0 "$first"
check "second copy: no file written or changed" equal "$(snapshot "$dir")" "$before"
# The desktop's bus has no notification service: the notice is the program's own balloon.
check "second copy: the first one shows its notice" \
    test -n "$(find_window "$first" 'Chronelle Notice')"

stop "$first"
check "SIGTERM: the program ends with status 0" equal "$status" 0
check "SIGTERM: the settings are written, 68 zero bytes" \
    equal "$(bytes "$dir/app/Config.cfg" 2>/dev/null)" "$(zeros 68)"
check "SIGTERM: the settings file is the user's alone" \
    equal "$(stat -c %a "$dir/app/Config.cfg" 2>/dev/null)" 600

# --- A 10-byte Config.cfg: place, mode and autorun from the file, the rest zero -------------
dir=$(new_case short)
python3 "$here/../../bench/clock/write_config.py" "$dir/short" ClockLeft=200 ClockTop=100
head -c 10 "$dir/short" >"$dir/app/Config.cfg"
start "$dir"
clock=$(find_window "$pid" 'Zoze Rizur')
check "10 bytes: the clock window opens" test -n "$clock"
if [[ -n "$clock" ]]; then
    sleep 0.3
    check "10 bytes: digital clock at 200,100" equal "$(geometry "$clock")" "200,100 96x21"
fi
stop "$pid"
check "10 bytes: SIGTERM ends it" equal "$status" 0
check "10 bytes: the file grows to 68 bytes, the rest zero" \
    equal "$(bytes "$dir/app/Config.cfg")" "$(bytes "$dir/short" | head -c 20)$(zeros 58)"

# --- A 100-byte Config.cfg: the first 68 bytes count, reserved bytes come back --------------
dir=$(new_case long)
python3 "$here/../../bench/clock/write_config.py" "$dir/record" ClockLeft=300 ClockTop=200 \
    PointerStyle=1 ShowSecond=1 ThemeIndex=2 CountdownStart=90
# Reserved bytes 10 and 43 carry values of their own; 32 bytes follow the record.
printf '\x5a' | dd of="$dir/record" bs=1 seek=10 conv=notrunc status=none
printf '\xa5' | dd of="$dir/record" bs=1 seek=43 conv=notrunc status=none
{ cat "$dir/record"; head -c 32 /dev/zero | tr '\0' '\356'; } >"$dir/app/Config.cfg"
start "$dir"
clock=$(find_window "$pid" 'Zoze Rizur')
check "100 bytes: the clock window opens" test -n "$clock"
if [[ -n "$clock" ]]; then
    sleep 0.3
    check "100 bytes: analog clock at 300,200" equal "$(geometry "$clock")" "300,200 130x130"
fi
stop "$pid"
check "100 bytes: SIGTERM ends it" equal "$status" 0
check "100 bytes: the record is written back as its 68 bytes" \
    equal "$(bytes "$dir/app/Config.cfg")" "$(bytes "$dir/record")"

# --- ShowMode 3: the tray icon and no clock window -------------------------------------------
dir=$(new_case none)
python3 "$here/../../bench/clock/write_config.py" "$dir/app/Config.cfg" ShowMode=3 \
    ClockLeft=50 ClockTop=50
start "$dir"
check "ShowMode 3: the tray icon is in the panel" test -n "$(find_desktop_window "$pid" NORMAL)"
# The clock window would have been made before the tray icon: none exists, shown or hidden.
check "ShowMode 3: no clock window" \
    test -z "$(xdotool search --all --pid "$pid" --name '^Zoze Rizur$' 2>/dev/null || true)"
stop "$pid"
check "ShowMode 3: SIGTERM ends it" equal "$status" 0
check "ShowMode 3: the mode is kept" equal "$(od -An -tu1 -j8 -N1 "$dir/app/Config.cfg" | tr -d ' ')" 3

if ((failures > 0)); then
    for log in "$work"/*/log; do echo "--- $log"; cat "$log"; done
fi
exit $((failures > 0))
