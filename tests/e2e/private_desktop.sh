# Sourced by the end-to-end checks: a private work folder and a private Xvfb desktop (on a free
# display number) with openbox and a session bus of its own, all removed at exit. Set before:
#   panel=tint2        a tint2 panel, whose notification area takes tray icons over XEmbed
#   panel=lxqt-panel   an LXQt panel whose status notifier plugin hosts StatusNotifierItems
#   notifications=dunst   dunst on the desktop's bus (or later: start_notifications)
#   panel_later=1      the panel is not started with the desktop: start_panel starts it, as often
#                      as stop_panel stops it
# Sets `work`, DISPLAY and DBUS_SESSION_BUS_ADDRESS, `pids` for the processes to stop at exit,
# and `panel_pid`. Exits 77 (skipped) when a desktop tool is missing.
panel=${panel:-}
tools=(Xvfb openbox xdotool xwininfo xprop python3 dbus-daemon dbus-send)
case $panel in
'') ;;
tint2) tools+=(tint2) ;;
lxqt-panel) tools+=(lxqt-panel) ;;
*) echo "FAIL: no such panel: $panel"; exit 1 ;;
esac
[[ "${notifications:-}" == dunst ]] && tools+=(dunst dunstctl)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
chmod 700 "$work"
# The program under test saves its settings when it is stopped, and that save brings the user's
# autostart entry in line: a home of its own keeps it away from the real one.
mkdir -m 700 "$work/home" "$work/config" "$work/data" "$work/cache" "$work/session"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/session
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# The desktop's own session bus: the checks never see the machine's bus nor each other's. It
# starts no service on demand (no service folders), so a notification service is there exactly
# when a check started one.
cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
{
    read -r DBUS_SESSION_BUS_ADDRESS
    read -r bus_pid
} < <(dbus-daemon --config-file="$work/bus.conf" --fork --print-address=1 --print-pid=1)
[[ -n "${bus_pid:-}" ]] || { echo "FAIL: the session bus did not start"; exit 1; }
pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS
# Nor the machine's session manager or accessibility bus.
unset SESSION_MANAGER AT_SPI_BUS_ADDRESS

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
# start_panel: starts the panel; its pid is `panel_pid`.
panel_pid=
start_panel() {
    case $panel in
    tint2)
        tint2 >/dev/null 2>&1 &
        ;;
    lxqt-panel)
        # One panel at the bottom holding the status notifier alone, at its left end; no LXQt
        # session is needed. The plugin registers the watcher and its host on the desktop's bus.
        mkdir -p "$XDG_CONFIG_HOME/lxqt"
        cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<'EOF'
panels=panel1

[panel1]
plugins=statusnotifier
position=Bottom
desktop=0
panelSize=32
iconSize=22

[statusnotifier]
alignment=Left
type=statusnotifier
EOF
        QT_QPA_PLATFORM=xcb lxqt-panel >>"$work/panel.log" 2>&1 &
        ;;
    *) return 0 ;;
    esac
    panel_pid=$!
    pids+=("$panel_pid")
}
# stop_panel [SIGNAL]: ends the panel (TERM unless told; KILL after 5 s), as a panel ends that is
# restarted or crashes.
stop_panel() {
    [[ -n $panel_pid ]] || return 0
    kill "-${1:-TERM}" "$panel_pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$panel_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$panel_pid" 2>/dev/null || true
    { wait "$panel_pid"; } 2>/dev/null || true
    local kept=() pid
    for pid in "${pids[@]}"; do [[ $pid == "$panel_pid" ]] || kept+=("$pid"); done
    pids=("${kept[@]}")
    panel_pid=
}
[[ -n ${panel_later:-} ]] || start_panel

# start_notifications: dunst on the desktop's bus, waiting up to 10 s for it to answer.
start_notifications() {
    dunst >"$work/dunst.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        dunstctl is-paused >/dev/null 2>&1 && return
        sleep 0.1
    done
    echo "FAIL: dunst did not start"
    return 1
}
if [[ "${notifications:-}" == dunst ]]; then start_notifications || exit 1; fi
