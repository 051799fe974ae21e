#!/usr/bin/env bash
# The command line of the real program on a private Xvfb desktop with openbox and a tint2 panel:
# --help, --version and bad input with no display at all; --countdown, --stopwatch and --list
# and --remind handed to a running copy, which shows and starts the run, keeps the reminder and
# answers, also from a terminal without a display; then each of them given with no copy running,
# which starts the program as a process of its own, hands it the command and returns (the
# reminder's message window comes at its minute), except --list, which reads what is stored and
# starts nothing; with no display to start the program on, a command says so. A fresh account
# without a data folder keeps its first reminder. The settings never keep a run asked for on the
# command line. Screenshots go to /tmp/e2e-shots.
#   command_line.sh PATH-TO-CHRONELLE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v import >/dev/null || { echo "SKIP: import is not installed"; exit 77; }
panel=tint2
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"
# shellcheck source=x11_checks.sh
source "$here/x11_checks.sh"
shots=/tmp/e2e-shots
mkdir -p "$shots"

dir=$work/case
mkdir -m 700 "$dir" "$dir/app" "$dir/runtime"
cp "$exe" "$dir/app/chronelle"
config() { python3 "$here/../../bench/clock/write_config.py" "$dir/app/Config.cfg" "$@"; }
config ShowMode=0 ClockLeft=300 ClockTop=200
# One enabled task, listed; one disabled, not listed.
python3 "$here/write_task.py" "$dir/app" 0 Enabled=1 Frequency=2 Hour=7 Minute=15 Action=0 \
    "TaskName=Morning tea" "MsgTitle=Tea"
python3 "$here/write_task.py" "$dir/app" 1 Enabled=0 Frequency=2 Hour=8 Minute=0 Action=0 \
    TaskName=Disabled

# run ARGS...: a copy in the foreground, at most 20 s; `status`, and its output in out and err.
run() {
    status=0
    XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb timeout 20 "$dir/app/chronelle" "$@" \
        >"$work/out" 2>"$work/err" || status=$?
}
# start ARGS...: the program in the background; `pid`, and its output in $work/started.
start() {
    XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb "$dir/app/chronelle" "$@" \
        >"$work/started" 2>>"$work/log" &
    pid=$!
    pids+=("$pid")
}
out() { cat "$work/out"; }
err() { cat "$work/err"; }
contains() { grep -qF -- "$2" "$1" || { echo "      '$1' holds: $(cat "$1")"; return 1; }; }
# said TEXT: waits up to 10 s for the started program to print TEXT.
said() {
    for _ in $(seq 100); do grep -qF -- "$1" "$work/started" && return 0; sleep 0.1; done
    echo "      it printed: $(cat "$work/started")"
    return 1
}
clock_window() { find_window "$1" 'Zoze Rizur'; }
# The window's pixels, as a checksum.
pixels() { import -window "$1" rgb:- 2>/dev/null | sha256sum; }
# The line that --list prints for the enabled task: the next 07:15, today or tomorrow.
task_line() {
    local day
    day=$(date +%F)
    [[ $(date +%H%M) < 0715 ]] || day=$(date -d tomorrow +%F)
    printf '%s 07:15\tmessage\tMorning tea' "$day"
}
mode_byte() { od -An -tu1 -j8 -N1 "$dir/app/Config.cfg" | tr -d ' '; }

# --- No copy, no display: help, version and bad input start nothing ---------------------------
status=0
env -u DISPLAY "$dir/app/chronelle" --help >"$work/out" 2>"$work/err" || status=$?
check "--help without a display: status 0" equal "$status" 0
check "--help: the usage" contains "$work/out" "Usage: chronelle [options]"
check "--help: the countdown's option" contains "$work/out" "--countdown <duration>"
status=0
env -u DISPLAY "$dir/app/chronelle" --version >"$work/out" 2>"$work/err" || status=$?
check "--version: status 0" equal "$status" 0
check "--version: the version" equal "$(out)" "Chronelle 1.0 (Build 0256)"
for bad in "--countdown 0m" "--countdown 25h" "--countdown soon" "--remind Tea" "--list now" \
    "--in 5m" "--bogus"; do
    status=0
    # shellcheck disable=SC2086 # the words are the arguments
    env -u DISPLAY "$dir/app/chronelle" $bad >"$work/out" 2>"$work/err" || status=$?
    check "$bad: status 2" equal "$status" 2
    check "$bad: says why on stderr" contains "$work/err" "chronelle: "
    check "$bad: prints nothing on stdout" equal "$(out)" ""
done
check "bad input: no lock, no socket, no file" equal "$(find "$dir/runtime" "$dir/app" \
    -mindepth 1 ! -name chronelle ! -name Config.cfg ! -path "*/Tasks*" | wc -l)" 0

# --- Against a running copy ---------------------------------------------------------------------
wait_for_panel
start
first=$pid
clock=$(clock_window "$first")
check "running: the clock window shows the clock" test -n "$clock"

run --countdown 10s
check "--countdown 10s: status 0" equal "$status" 0
check "--countdown 10s: the answer" equal "$(out)" "Countdown of 00:00:10 started."
clock=$(clock_window "$first")
check "--countdown: a clock window" test -n "$clock"
if [[ -n "$clock" ]]; then
    sleep 0.3
    check "--countdown: 8 cells at the clock's place" equal "$(geometry "$clock")" "300,200 128x21"
    before=$(pixels "$clock")
    sleep 1.5
    check "--countdown: it counts down" test "$(pixels "$clock")" != "$before"
    import -window root "$shots/command-countdown-running.png"
    import -window "$clock" "$shots/command-countdown-window.png"
fi

run --stopwatch
check "--stopwatch: status 0" equal "$status" 0
check "--stopwatch: the answer" equal "$(out)" "Stopwatch started."
clock=$(clock_window "$first")
if [[ -n "$clock" ]]; then
    sleep 0.3
    check "--stopwatch: 8 cells" equal "$(geometry "$clock")" "300,200 128x21"
    before=$(pixels "$clock")
    sleep 1.5
    check "--stopwatch: it runs" test "$(pixels "$clock")" != "$before"
    import -window "$clock" "$shots/command-stopwatch-window.png"
else
    check "--stopwatch: a clock window" false
fi
run --stopwatch
check "--stopwatch again: status 0, the running one kept" contains "$work/out" "started already"

run --list
check "--list: status 0" equal "$status" 0
check "--list: the enabled task's next time, tab-separated" equal "$(out)" "$(task_line)"
# From a terminal without a display (ssh, cron): the running copy is reached all the same.
status=0
env -u DISPLAY XDG_RUNTIME_DIR=$dir/runtime timeout 20 "$dir/app/chronelle" --list \
    >"$work/out" 2>"$work/err" || status=$?
check "--list without a display: status 0" equal "$status" 0
check "--list without a display: the task" equal "$(out)" "$(task_line)"

# A one-off reminder is kept with the snoozes, in Snoozed.cfg, and listed first.
run --remind "Tea is ready" --in 5m --no-sound
check "--remind: status 0" equal "$status" 0
check "--remind: the answer" contains "$work/out" 'Reminder "Tea is ready" set for'
check "--remind: kept in Snoozed.cfg" grep -qF "Tea is ready" "$dir/app/Snoozed.cfg"
run --list
check "--list: the reminder first" equal "$(out | head -1 | cut -f2-)" \
    "$(printf 'reminder\tTea is ready')"
check "--list: then the task" equal "$(out | tail -n +2)" "$(task_line)"

run
check "a plain second start: status 0" equal "$status" 0
check "a plain second start: the first copy still runs" kill -0 "$first"

stop "$first"
check "SIGTERM: status 0" equal "$status" 0
check "the settings keep the clock, not the run asked for" equal "$(mode_byte)" 0
check "the reminder is still kept after the end" grep -qF "Tea is ready" "$dir/app/Snoozed.cfg"
rm "$dir/app/Snoozed.cfg"

# --- With no copy running: the command starts the program and returns ------------------------
# program_pid: the program that a command started (its command line is the executable alone),
# waiting up to 10 s for it.
program_pid() {
    local found=
    for _ in $(seq 100); do
        found=$(pgrep -f -x "$dir/app/chronelle" | head -1) || true
        [[ -n "$found" ]] && break
        sleep 0.1
    done
    echo "$found"
}
# The settings show no clock window; the countdown shows one all the same.
config ShowMode=3 ClockLeft=300 ClockTop=200
run --countdown 00:01:00
check "stopped, --countdown: returns with status 0" equal "$status" 0
check "stopped, --countdown: the answer" equal "$(out)" "Countdown of 00:01:00 started."
pid=$(program_pid)
[[ -n "$pid" ]] && pids+=("$pid")
check "stopped, --countdown: the program runs on its own" test -n "$pid"
clock=$(clock_window "$pid")
check "stopped, --countdown: the clock window" test -n "$clock"
check "stopped, --countdown: the tray icon" test -n "$(find_desktop_window "$pid" NORMAL)"
check "stopped, --countdown: in a session of its own" equal "$(ps -o sid= -p "$pid" | tr -d ' ')" "$pid"
[[ -n "$clock" ]] && import -window "$clock" "$shots/command-countdown-started.png"
run --list
check "stopped, then --list to it: status 0" equal "$status" 0
check "stopped, then --list to it: the task" equal "$(out)" "$(task_line)"
stop "$pid"
check "stopped, --countdown: the program ends on SIGTERM" test "$status" != running
check "stopped, --countdown: the settings keep no clock window" equal "$(mode_byte)" 3

# A script reading the answer ($(...)) is not held by the program it started.
config ShowMode=0 ClockLeft=300 ClockTop=200
answer=$(XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb timeout 20 "$dir/app/chronelle" \
    --stopwatch 2>>"$work/log") || answer="(status $?)"
check "stopped, --stopwatch in \$(...): the answer, at once" equal "$answer" "Stopwatch started."
pid=$(program_pid)
[[ -n "$pid" ]] && pids+=("$pid")
clock=$(clock_window "$pid")
if [[ -n "$clock" ]]; then
    sleep 0.3
    check "stopped, --stopwatch: 8 cells" equal "$(geometry "$clock")" "300,200 128x21"
else
    check "stopped, --stopwatch: the clock window" false
fi
stop "$pid"

# --list with none running lists what is stored and starts nothing, with or without a display.
printf 'Chronelle snoozes 1\nremind\t2030-01-01T08:00\t0\t0\t1\t0\tNew year\t\n' \
    >"$dir/app/Snoozed.cfg"
status=0
env -u DISPLAY XDG_RUNTIME_DIR=$dir/runtime timeout 20 "$dir/app/chronelle" --list \
    >"$work/out" 2>"$work/err" || status=$?
check "stopped, --list without a display: status 0" equal "$status" 0
check "stopped, --list: the stored reminder, then the task" equal "$(out)" \
    "$(printf '2030-01-01 08:00\treminder\tNew year\n%s' "$(task_line)")"
check "stopped, --list: no program started" test -z "$(pgrep -f -x "$dir/app/chronelle")"
check "stopped, --list: the file as it was" grep -qF "New year" "$dir/app/Snoozed.cfg"
rm "$dir/app/Snoozed.cfg"

# A command that must start the program, with no display to start it on, says so.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=$dir/runtime timeout 20 \
    "$dir/app/chronelle" --countdown 5m >"$work/out" 2>"$work/err" || status=$?
check "stopped, no display, --countdown: status 1" equal "$status" 1
check "stopped, no display, --countdown: says why" contains "$work/err" "no display to start it on"
check "stopped, no display, --countdown: nothing started" test -z "$(pgrep -f -x "$dir/app/chronelle")"

# A reminder asked for with no copy running starts the program, and comes at its minute.
run --remind "Stretch" --in 1m
check "stopped, --remind: status 0" equal "$status" 0
check "stopped, --remind: the answer" contains "$work/out" 'Reminder "Stretch" set for'
pid=$(program_pid)
[[ -n "$pid" ]] && pids+=("$pid")
message=$(find_window "$pid" "Chronelle Message" 75)
check "stopped, --remind: its message window comes at its minute" test -n "$message"
[[ -n "$message" ]] && import -window "$message" "$shots/command-remind-message.png"
stop "$pid"
check "stopped, --remind: shown, so no longer kept" bash -c "! grep -qF Stretch '$dir/app/Snoozed.cfg'"

# --- A fresh account: the data folder does not exist yet -----------------------------------------
# An installed layout (share/chronelle beside bin/) keeps its state in XDG_DATA_HOME/chronelle.
fresh=$work/fresh
mkdir -p -m 700 "$fresh/bin" "$fresh/share/chronelle" "$fresh/runtime" "$fresh/data"
cp "$exe" "$fresh/bin/chronelle"
status=0
XDG_DATA_HOME=$fresh/data XDG_RUNTIME_DIR=$fresh/runtime QT_QPA_PLATFORM=xcb timeout 20 \
    "$fresh/bin/chronelle" --remind "Tea" --in 90m >"$work/out" 2>"$work/err" || status=$?
check "fresh account, --remind: status 0" equal "$status" 0
check "fresh account, --remind: the answer" contains "$work/out" 'Reminder "Tea" set for'
check "fresh account, --remind: kept in a private data folder" \
    grep -qF "Tea" "$fresh/data/chronelle/Snoozed.cfg"
check "fresh account: the folder is the user's alone" equal \
    "$(stat -c %a "$fresh/data/chronelle")" 700
fresh_pid=$(pgrep -f -x "$fresh/bin/chronelle" | head -1) || true
[[ -n "$fresh_pid" ]] && pids+=("$fresh_pid")
status=0
env -u DISPLAY XDG_DATA_HOME=$fresh/data XDG_RUNTIME_DIR=$fresh/runtime timeout 20 \
    "$fresh/bin/chronelle" --list >"$work/out" 2>"$work/err" || status=$?
check "fresh account, --list without a display, to the running copy: status 0" equal "$status" 0
check "fresh account, --list: the reminder" contains "$work/out" "$(printf 'reminder\tTea')"
[[ -n "$fresh_pid" ]] && stop "$fresh_pid"
check "fresh account: the reminder outlives the program" \
    grep -qF "Tea" "$fresh/data/chronelle/Snoozed.cfg"

if ((failures > 0)); then
    echo "--- log"
    cat "$work/log" 2>/dev/null || true
fi
exit $((failures > 0))
