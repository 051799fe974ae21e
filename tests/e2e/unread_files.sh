#!/usr/bin/env bash
# The real program with files it cannot read, on a private Xvfb desktop with openbox and a tint2
# panel: a task file of 100 MB, a library with a missing Bin file in the middle, an oversized
# password file, a tips file of 100 MB and a settings file that is a folder. The program starts,
# shows its clock, tells each file in a notice (dunst's, then its own window without a
# notification service), and leaves every one of those files as it was.
#   unread_files.sh PATH-TO-CHRONELLE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in import dunst dunstctl truncate sha256sum; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
panel=tint2
notifications=dunst
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"
# shellcheck source=x11_checks.sh
source "$here/x11_checks.sh"
shots=/tmp/e2e-shots
mkdir -p "$shots"
shot() { import -window root "$shots/unread-$1.png"; }

# A case folder: app/ holds the executable with its files, runtime/ the single-instance lock.
new_case() {
    local dir=$work/$1
    mkdir -m 700 "$dir" "$dir/app" "$dir/runtime"
    cp "$exe" "$dir/app/chronelle"
    python3 "$here/../../bench/clock/write_config.py" "$dir/app/Config.cfg" ShowMode=0 \
        ClockLeft=300 ClockTop=200
    echo "$dir"
}
start() {
    XDG_RUNTIME_DIR=$1/runtime QT_QPA_PLATFORM=xcb "$1/app/chronelle" >>"$1/log" 2>&1 &
    pid=$!
    pids+=("$pid")
}
# Every file under the folder with its checksum (sparse files are read fast).
sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
shown_by_dunst() { (($(dunstctl count displayed 2>/dev/null || echo 0) > 0)); }

wait_for_panel

# --- Damaged, oversized and missing task files; an oversized password and tips file ---------
dir=$(new_case files)
app=$dir/app
python3 "$here/write_tasks.py" "$app" 7 1
truncate -s 100000000 "$app/Tasks/Str2"
rm "$app/Tasks/Bin4"
head -c 5000 /dev/zero | tr '\0' 1 >"$app/Params1.cfg"
truncate -s 100000000 "$app/Tips.cfg"
before=$(sums "$app/Tasks")
start "$dir"
first=$pid
clock=$(find_window "$first" 'Zoze Rizur')
check "the clock window opens" test -n "$clock"
for _ in $(seq 100); do shown_by_dunst && break; sleep 0.1; done
sleep 0.5
shot dunst
# Closed notices are in dunst's history, with their whole text.
dunstctl close-all
check "told: the settings and password files not read" \
    in_dunst_history "Params1.cfg is larger than 4 KiB and is not read"
check "told: the task file too large, kept, by name" \
    in_dunst_history "Bin2/Str2 (Str2: larger than 64 KiB)"
check "told: the tasks after the missing Bin file" \
    in_dunst_history "Tasks 5–7 are not loaded: Bin4 is missing; their files are kept."
check "the program keeps running" kill -0 "$first"
stop "$first"
check "stopped with status 0" equal "$status" 0
check "every task file is as it was" equal "$(sums "$app/Tasks")" "$before"
check "the password file is as it was" equal "$(stat -c %s "$app/Params1.cfg")" 5000
check "the tips file is as it was" equal "$(stat -c %s "$app/Tips.cfg")" 100000000

# --- A settings file that is a folder; no notification service: the program's own notice --
pkill -x dunst || true
for _ in $(seq 50); do dunstctl is-paused >/dev/null 2>&1 || break; sleep 0.1; done
dir=$(new_case folder)
rm "$dir/app/Config.cfg"
mkdir "$dir/app/Config.cfg"
start "$dir"
second=$pid
notice=$(find_window "$second" 'Chronelle Notice')
check "a settings folder: the program's own notice" test -n "$notice"
# Told as the program starts, before the panel has taken the tray icon in: by the panel at the
# bottom of the screen all the same, not in the screen's top-left corner.
lower_half() { local g; g=$(geometry "$1"); g=${g%% *}; ((${g#*,} >= 384)); }
[[ -n "$notice" ]] && check "a settings folder: the notice is by the panel" lower_half "$notice"
check "a settings folder: the clock window opens" test -n "$(find_window "$second" 'Zoze Rizur')"
[[ -n "$notice" ]] && sleep 0.3 && shot own-notice
check "a settings folder: the program keeps running" kill -0 "$second"
stop "$second"
check "a settings folder: it is still there" test -d "$dir/app/Config.cfg"

((failures == 0)) || { echo "--- program logs"; cat "$work"/*/log; }
exit $((failures > 0))
