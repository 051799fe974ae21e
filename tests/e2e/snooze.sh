#!/usr/bin/env bash
# Snoozing in the real program: a reminder due in the minute the program starts comes at the
# next minute's tick; a real click on its Snooze menu's "5 minutes" closes it and keeps it in
# Snoozed.cfg (for the user alone). The program is killed and started again: the snooze is still
# there, and the window comes back at the chosen minute (this check waits those five minutes). A
# plain click on its Snooze button repeats "5 minutes", and the tray menu's "Snoozed reminders" >
# "Show now" brings the window back at once and takes the snooze out. Runs on a private Xvfb
# desktop with openbox and tint2; every wait is bounded.
#   snooze.sh PATH-TO-CHRONELLE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
panel=tint2
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"
# shellcheck source=x11_checks.sh
source "$here/x11_checks.sh"

shots=/tmp/e2e-shots
mkdir -p "$shots"
app_dir=$work/app
mkdir -m 700 "$app_dir" "$work/runtime"
cp "$exe" "$app_dir/chronelle"
python3 "$here/../../bench/clock/write_config.py" "$app_dir/Config.cfg" ShowMode=3
wait_for_panel

# Not in the last seconds of a minute: the program must start in the task's minute.
while (( 10#$(date +%S) >= 55 )); do sleep 1; done
python3 "$here/write_task.py" "$app_dir" 0 Enabled=1 Frequency=2 Hour=$((10#$(date +%H))) \
    Minute=$((10#$(date +%M))) Action=0 TaskName=Tea "MsgTitle=Tea is ready" "MsgText=Pour it."
app=
start_program() {
    XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$app_dir/chronelle" >>"$work/log" 2>&1 &
    app=$!
    pids+=("$app")
}
start_program

# snoozed_lines: the snooze records of Snoozed.cfg, without their text.
snoozed_lines() { grep -o '^snooze	[^	]*	[^	]*	[^	]*	[^	]*	[^	]*	[^	]*' \
    "$app_dir/Snoozed.cfg" 2>/dev/null || true; }

# --- The reminder comes, and is snoozed from its menu ------------------------------------------
message=$(find_window "$app" "Chronelle Message" 75)
check "the reminder's message window comes" test -n "$message"
[[ -n "$message" ]] || { tail -20 "$work/log"; exit 1; }
shown_at=$(date +%s)
# The Snooze button ends 7 pixels left of Close (at 240, 176); its arrow is its last 14 pixels.
xdotool mousemove --window "$message" 226 188 click 1
sleep 0.5
xdotool key Down Return
check "choosing 5 minutes closes the window" gone "$message"
expected=$(date -d "@$((shown_at / 60 * 60 + 300))" +%Y-%m-%dT%H:%M)
check "Snoozed.cfg keeps it for 5 minutes on" \
    equal "$(snoozed_lines)" "snooze	$expected	0	0	0	0	Tea is ready"
check "Snoozed.cfg remembers the choice" grep -qx 'last	5m' "$app_dir/Snoozed.cfg"
check "Snoozed.cfg is the user's alone" equal "$(stat -c %a "$app_dir/Snoozed.cfg")" 600

# --- Killed and started again: still snoozed, and back at its minute ---------------------------
kill -9 "$app"
wait "$app" 2>/dev/null || true
start_program
icon=$(find_desktop_window "$app" NORMAL)
check "the tray icon is back" test -n "$icon"
[[ -n "$icon" ]] || exit 1
sleep 0.5
check "the snooze survived the restart" \
    equal "$(snoozed_lines)" "snooze	$expected	0	0	0	0	Tea is ready"
due=$(date -d "${expected/T/ } " +%s)
back=$(find_window "$app" "Chronelle Message" $((due - $(date +%s) + 20)))
check "the snoozed reminder comes back" test -n "$back"
check "at the chosen minute" equal "$(date +%Y-%m-%dT%H:%M)" "$expected"
check "and is no longer kept" equal "$(snoozed_lines)" ""
[[ -n "$back" ]] || { tail -20 "$work/log"; exit 1; }
import -window root "$shots/snooze-back.png" 2>/dev/null || true

# --- A plain click repeats the remembered choice; the tray's Show now brings it back at once ---
clicked_at=$(date +%s)
xdotool mousemove --window "$back" 180 188 click 1
check "a plain click on Snooze closes the window" gone "$back"
expected=$(date -d "@$((clicked_at / 60 * 60 + 300))" +%Y-%m-%dT%H:%M)
check "and snoozes it for the remembered 5 minutes" \
    equal "$(snoozed_lines)" "snooze	$expected	0	0	0	0	Tea is ready"
xdotool mousemove --window "$icon" 11 11 click 3
sleep 0.7
# Setup Program, Themes, Password, Help, Snoozed reminders; its first entry; Show now.
xdotool key Down Down Down Down Down Right
sleep 0.3
xdotool key Right
sleep 0.3
xdotool key Return
again=$(find_window "$app" "Chronelle Message" 5)
check "Show now brings the message window back" test -n "$again"
check "and takes the snooze out" equal "$(snoozed_lines)" ""

((failures == 0)) || { tail -20 "$work/log"; exit 1; }
