#!/usr/bin/env bash
# A reminder made the way a user makes one fires in the real program: the setup window opened
# from the tray, New on the Reminder page, the time set to the next minute in the task editor, OK,
# Save. At that minute the scheduler (which reloaded the saved library) opens the message window.
# Runs on a private Xvfb desktop with openbox and tint2, on the machine's own clock; every wait is
# bounded.
#   editor_task.sh PATH-TO-CHRONELLE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
panel=tint2
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"

app_dir=$work/app
mkdir -m 700 "$app_dir" "$work/runtime"
cp "$exe" "$app_dir/chronelle"
python3 "$here/../../bench/clock/write_config.py" "$app_dir/Config.cfg" ShowMode=3
# shellcheck source=program.sh
source "$here/program.sh"
wait_for_panel

# Early in a minute that is not the hour's last: the task is made for the next one, and the
# whole of it must be saved before that minute begins.
while (( 10#$(date +%S) >= 30 || 10#$(date +%M) == 59 )); do sleep 1; done
start_program
open_setup "" || exit 1
xdotool mousemove --window "$setup" 44 140 click 1 # the Reminder page's button
sleep 0.3
xdotool mousemove --window "$setup" 140 69 click 1 # New
editor=$(find_window "$app" Task)
[[ -n $editor ]] || { fail "no task editor"; exit 1; }
xdotool windowactivate --sync "$editor"
# The name first, then five fields on: the minute, one up. OK is the default button.
xdotool key ctrl+a
xdotool type --delay 5 "Made in the editor"
xdotool key Tab Tab Tab Tab Tab Up Return
sleep 0.5
xdotool mousemove --window "$setup" 44 290 click 1 # Save
sleep 0.5
[[ -s $app_dir/Tasks/Bin0 ]] && grep -q "Made in the editor" "$app_dir/Tasks/Str0" 2>/dev/null ||
    fail "the library on disk does not hold the new task"

shown=
for _ in $(seq 800); do # at most 80 s: the task's minute begins within 60
    shown=$(xdotool search --all --onlyvisible --pid "$app" --name '^Chronelle Message$' 2>/dev/null | head -1 || true)
    [[ -n $shown ]] && break
    sleep 0.1
done
if [[ -n $shown ]]; then echo "PASS: the task made in the editor fired at its minute"; else fail "no message window"; fi
kill_program
(( failures == 0 )) || tail -30 "$work/log"
exit $((failures > 0))
