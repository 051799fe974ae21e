# Sourced by the end-to-end checks after private_desktop.sh: reporting a check, and finding and
# reading the program's windows on the private desktop. Every wait is bounded.

failures=0
check() { # check DESCRIPTION COMMAND...: runs the command, prints PASS or FAIL
    local what=$1
    shift
    if "$@"; then
        echo "PASS: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}
equal() { [[ "$1" == "$2" ]] || { echo "      expected '$2', got '$1'"; return 1; }; }

# The panel's notification area takes the tray icon: waits up to 10 s for the panel (for
# lxqt-panel, until the status notifier watcher has its host, which is what makes the program
# offer a StatusNotifierItem instead of an XEmbed icon).
wait_for_panel() {
    for _ in $(seq 100); do
        case ${panel:-tint2} in
        tint2) xdotool search --onlyvisible --class tint2 >/dev/null 2>&1 && return ;;
        lxqt-panel)
            xdotool search --onlyvisible --class lxqt-panel >/dev/null 2>&1 &&
                watcher_property IsStatusNotifierHostRegistered | grep -q 'boolean true' &&
                return
            ;;
        esac
        sleep 0.1
    done
    echo "FAIL: the panel did not start"
    return 1
}
# watcher_property NAME: the status notifier watcher's property, as dbus-send prints it.
watcher_property() {
    dbus-send --session --print-reply=literal --reply-timeout=2000 \
        --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" \
        2>/dev/null
}
# find_window PID NAME [SECONDS]: the first visible window of the process with that name,
# waiting up to SECONDS (10 unless given); prints nothing when there is none.
find_window() {
    local wid=
    for _ in $(seq $((${3:-10} * 10))); do
        wid=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null |
            head -1) || true
        [[ -n "$wid" ]] && break
        sleep 0.1
    done
    echo "$wid"
}
# find_desktop_window PID TYPE: the first visible window of the process titled "Chronelle"
# (in _NET_WM_NAME, as Qt names the tray icon's window) whose window types include TYPE (NORMAL
# for the tray icon), waiting up to 5 s.
find_desktop_window() {
    local wid found=
    for _ in $(seq 50); do
        for wid in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
            xprop -id "$wid" _NET_WM_NAME | grep -q '= "Chronelle"$' || continue
            xprop -id "$wid" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$2" || continue
            found=$wid
            break
        done
        [[ -n "$found" ]] && break
        sleep 0.1
    done
    echo "$found"
}
# geometry WID: "left,top widthxheight" as the X server has it.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}'
}
# gone WID: waits up to 5 s for the window to be closed or hidden. (An empty WID would make
# xwininfo wait for a window to be picked with the mouse.)
gone() {
    [[ -n "$1" ]] || return 0
    for _ in $(seq 50); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    return 1
}
# shown WID: whether the window is on the screen.
shown() { [[ -n "$1" ]] && xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
has_state() { xprop -id "$1" _NET_WM_STATE | grep -q "$2"; }
# stop PID: SIGTERM, then `ended`.
stop() {
    kill -TERM "$1" 2>/dev/null || true
    ended "$1"
}
# ended PID: waits up to 10 s for the process to end; `status` is its exit status, or "running"
# (127 for a process that is not a child of this shell).
ended() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    status=running
    kill -0 "$1" 2>/dev/null || { status=0; wait "$1" 2>/dev/null || status=$?; }
}
# The file's bytes in hex, one string.
bytes() { od -An -v -tx1 "$1" | tr -d ' \n'; }
zeros() { printf '0%.0s' $(seq $(($1 * 2))); }
# in_dunst_history TEXT: whether dunst's history holds a notice of the program whose summary or
# body holds TEXT (a notice enters the history when it is closed).
in_dunst_history() {
    dunstctl history | python3 -c '
import json, sys
notices = [n for group in json.load(sys.stdin)["data"] for n in group]
sys.exit(not any(n["appname"]["data"] == "Chronelle"
                 and sys.argv[1] in n["summary"]["data"] + "\n" + n["body"]["data"]
                 for n in notices))' "$1"
}
