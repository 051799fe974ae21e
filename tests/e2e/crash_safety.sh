#!/usr/bin/env bash
# Nothing is lost or half-written when the program is killed (kill -9) while it saves. The real
# program runs on a private Xvfb desktop with openbox and tint2 (for the tray icon); the setup
# window is driven with xdotool:
#   settings  a change in the Showing menu and, on the Reminder page, "Disable all" or
#             "Enable all" over a library of many tasks, then Save; the kill comes at a point
#             that moves through the save from one round to the next
#   password  a new password typed in the password dialog; the kill comes while it is hashed
#             and written
# After every kill: Config.cfg holds its old or its new 68 bytes, the task library is one whole
# version (every task there, all enabled or all disabled, nothing from the other version), a
# damaged pair behind the library is still there byte for byte, the password file holds its old
# or its new line, and the next start finds everything readable.
#   crash_safety.sh PATH-TO-CHRONELLE [ROUNDS]
set -euo pipefail
exe=$1
rounds=${2:-12}
here=$(cd "$(dirname "$0")" && pwd)
panel=tint2
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"

app_dir=$work/app
mkdir -m 700 "$app_dir" "$work/runtime"
cp "$exe" "$app_dir/chronelle"
python3 "$here/../../bench/clock/write_config.py" "$app_dir/Config.cfg" ShowMode=0
tasks=1000
python3 "$here/write_tasks.py" "$app_dir" "$tasks" 1
# A damaged pair right after the tasks (its Str file holds one line): it does not load, and
# every save carries it into the new library as it is.
printf 'damaged %s' "$tasks" >"$app_dir/Tasks/Bin$tasks"
printf 'Task %s\r\n' "$tasks" >"$app_dir/Tasks/Str$tasks"
damaged_pair() { cat "$app_dir/Tasks/Bin$tasks" "$app_dir/Tasks/Str$tasks" 2>/dev/null | md5sum; }
damaged_sum=$(damaged_pair)


# shellcheck source=program.sh
source "$here/program.sh"
wait_for_panel

tasks_state() { python3 "$here/write_tasks.py" --check "$app_dir" "$tasks"; }

# --- Settings and tasks ---------------------------------------------------------------------
config_old=$(bytes "$app_dir/Config.cfg")
enabled=1
for round in $(seq "$rounds"); do
    start_program
    open_setup "" || { kill_program; break; }
    # Showing: Clock and Stopwatch in turn (the menu's first two items).
    xdotool key alt+s
    sleep 0.2
    if (( round % 2 )); then xdotool key Down Return; else xdotool key Return; fi
    # Reminder page, then "Disable all" or "Enable all".
    xdotool key alt+g
    sleep 0.2
    xdotool key Down Return
    sleep 0.3
    # The page's buttons: "Enable all" and "Disable all" at the right of its button row.
    if (( enabled )); then
        xdotool mousemove --window "$setup" 528 69 click 1
    else
        xdotool mousemove --window "$setup" 428 69 click 1
    fi
    sleep 0.2
    # Save, and the kill later each round: from at once to well after the save (1,000 tasks
    # take a few hundred milliseconds to write), densest at the start.
    delay=$(awk -v r="$round" -v n="$rounds" 'BEGIN { printf "%.3f", (r - 1) * (r - 1) * 0.008 }')
    xdotool key alt+g Up Return
    sleep "$delay"
    kill_program

    config_now=$(bytes "$app_dir/Config.cfg")
    config_state=old
    if [[ $config_now != "$config_old" ]]; then
        config_state=new
        size=$(stat -c %s "$app_dir/Config.cfg")
        [[ $size -eq 68 ]] || fail "round $round: Config.cfg is $size bytes"
        config_old=$config_now
    fi
    state=$(tasks_state) || { fail "round $round: the task library is damaged: $state"; break; }
    [[ $(damaged_pair) == "$damaged_sum" ]] ||
        fail "round $round: the damaged pair Bin$tasks/Str$tasks was not kept"
    case $state in
    enabled) enabled=1 ;;
    disabled) enabled=0 ;;
    *) fail "round $round: the task library is mixed: $state"; break ;;
    esac
    echo "round $round: killed after ${delay}s, settings $config_state, tasks $state"
done

# --- Password -------------------------------------------------------------------------------
password=
for round in $(seq "$((rounds / 2))"); do
    start_program
    open_setup "$password" || { kill_program; break; }
    old=$(cat "$app_dir/Params1.cfg" 2>/dev/null || true)
    new="secret$round"
    xdotool key alt+t Down Return
    dialog=$(find_window "$app" Password)
    [[ -n $dialog ]] || { fail "no password dialog"; kill_program; break; }
    xdotool windowactivate --sync "$dialog"
    [[ -n $password ]] && xdotool type --delay 5 "$password" && xdotool key Tab
    xdotool type --delay 5 "$new"
    xdotool key Tab
    xdotool type --delay 5 "$new"
    xdotool key Return
    delay=$(awk -v r="$round" 'BEGIN { printf "%.3f", 0.05 + r * 0.08 }')
    sleep "$delay"
    kill_program

    now=$(cat "$app_dir/Params1.cfg" 2>/dev/null || true)
    if [[ $now == "$old" ]]; then
        echo "password round $round: killed after ${delay}s, old password kept"
    elif [[ $now =~ ^[0-9]{166}$'\r'?$ ]]; then
        echo "password round $round: killed after ${delay}s, new password stored"
        password=$new
    else
        fail "password round $round: Params1.cfg holds neither the old nor a whole new line"
    fi
done

# The program starts on what the kills left, and opens the setup window with the last password.
start_program
if open_setup "$password"; then
    echo "PASS: the program starts and opens its setup window after every kill"
fi
kill_program
leftovers=$(find "$app_dir" -maxdepth 1 -name '*.new-*' -o -maxdepth 1 -name 'Config.cfg.*' | wc -l)
(( leftovers == 0 )) || fail "the start left $leftovers unfinished saves behind"
(( failures == 0 )) && echo "PASS: every file whole after $rounds + $((rounds / 2)) kills"
(( failures == 0 )) || tail -30 "$work/log"
exit $((failures > 0))
