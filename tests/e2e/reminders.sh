#!/usr/bin/env bash
# Reminders fire in the real program on the machine's own clock: a message task, a run task
# naming a program on PATH by its bare name and one naming a script by its full path, all due in
# the minute the program starts in, fire at the next minute's tick. One program serves every
# check, so the stage waits for one minute only. Runs on a private Xvfb desktop with openbox;
# every wait is bounded.
#   reminders.sh PATH-TO-CHRONELLE
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"

mkdir -m 700 "$work/app" "$work/runtime" "$work/bin"
cp "$exe" "$work/app/chronelle"
python3 "$here/../../bench/clock/write_config.py" "$work/app/Config.cfg" ShowMode=3
# A program found on PATH only; its name holds characters a shell would act on.
probe='chronelle-probe;$(touch injected)'
printf '#!/bin/sh\ntouch "%s/ran"\n' "$work" >"$work/bin/$probe"
chmod 755 "$work/bin/$probe"
# A script named by its full path, in a folder whose name holds a space: it starts in its own
# folder and says so.
mkdir -m 700 "$work/my scripts"
printf '#!/bin/sh\npwd >"%s/started-in"\n' "$work" >"$work/my scripts/remind.sh"
chmod 755 "$work/my scripts/remind.sh"

# Not in the last seconds of a minute: the program must start in the tasks' minute.
while (( 10#$(date +%S) >= 55 )); do sleep 1; done
hour=$((10#$(date +%H)))
minute=$((10#$(date +%M)))
python3 "$here/write_task.py" "$work/app" 0 Enabled=1 Frequency=2 Hour=$hour Minute=$minute \
    Action=0 TaskName=Message "MsgTitle=Check the oven" "MsgText=It is time."
python3 "$here/write_task.py" "$work/app" 1 Enabled=1 Frequency=2 Hour=$hour Minute=$minute \
    Action=1 TaskName=Run "FileName=$probe"
python3 "$here/write_task.py" "$work/app" 2 Enabled=1 Frequency=2 Hour=$hour Minute=$minute \
    Action=1 TaskName=Script "FileName=$work/my scripts/remind.sh"
PATH="$work/bin:$PATH" XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
    "$work/app/chronelle" >"$work/log" 2>&1 &
app=$!
pids+=($app)

failures=0
shown=
ran=
started=
for _ in $(seq 750); do # at most 75 s: the next minute begins within 60
    [[ -z "$shown" ]] && shown=$(xdotool search --all --onlyvisible --pid "$app" --name '^Chronelle Message$' 2>/dev/null | head -1 || true)
    [[ -e "$work/ran" ]] && ran=yes
    [[ -s "$work/started-in" ]] && started=yes
    [[ -n "$shown" && -n "$ran" && -n "$started" ]] && break
    sleep 0.1
done
if [[ -n "$shown" ]]; then echo "PASS: the message window opened"; else echo "FAIL: no message window"; failures=$((failures + 1)); fi
# While a message is open the program has a taskbar entry: its window does not skip the taskbar.
if [[ -n "$shown" ]] && ! xprop -id "$shown" _NET_WM_STATE | grep -q SKIP_TASKBAR; then
    echo "PASS: the message window has a taskbar entry"
else
    echo "FAIL: the message window has no taskbar entry"; failures=$((failures + 1))
fi
if [[ -n "$ran" ]]; then echo "PASS: the program on PATH ran"; else echo "FAIL: the program on PATH did not run"; failures=$((failures + 1)); fi
if [[ "$(cat "$work/started-in" 2>/dev/null)" == "$work/my scripts" ]]; then
    echo "PASS: the script named by its path ran in its own folder"
else
    echo "FAIL: the script named by its path did not run in its own folder"; failures=$((failures + 1))
fi
if compgen -G "$work/*/injected" >/dev/null; then echo "FAIL: the program's name was run by a shell"; failures=$((failures + 1)); fi
(( failures == 0 )) || cat "$work/log"
exit $((failures > 0))
