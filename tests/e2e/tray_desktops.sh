#!/usr/bin/env bash
# The tray under both kinds of panel: tint2, whose notification area embeds the icon (XEmbed),
# and lxqt-panel, which hosts it as a StatusNotifierItem over D-Bus. Each desktop is private with
# a session bus of its own, and one program start serves all its checks:
#   - the icon is in the panel (lxqt-panel: the watcher holds the program's item), with the
#     program's hint (tint2: the program's tool tip as the pointer comes; lxqt-panel: the item's);
#   - activation asks for the stored password (tint2: a double click, a single click opens
#     nothing; lxqt-panel: one click), and the password opens the setup window;
#   - with the password dialog open, a right click on the icon opens the tray menu, and a
#     reminder that comes then is closed by a click on its Close button, the dialog staying open;
#   - a notice (a second copy says the first is running) is the program's own "Chronelle
#     Notice" window while no notification service is on the bus, and goes to dunst once it is.
# Screenshots of the key moments go to /tmp/e2e-shots/. Every wait is bounded.
#   tray_desktops.sh PATH-TO-CHRONELLE          both desktops, side by side
#   tray_desktops.sh PATH-TO-CHRONELLE PANEL    one: tint2 or lxqt-panel
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)

# Both desktops run at once: most of each run is the wait for the reminder's minute.
if (($# == 1)); then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    "$0" "$exe" tint2 >"$out/tint2" 2>&1 &
    tint2_run=$!
    "$0" "$exe" lxqt-panel >"$out/lxqt-panel" 2>&1 &
    lxqt_run=$!
    statuses=()
    for run in $tint2_run $lxqt_run; do
        status=0
        wait "$run" || status=$?
        statuses+=("$status")
    done
    sed 's/^/[tint2] /' "$out/tint2"
    sed 's/^/[lxqt-panel] /' "$out/lxqt-panel"
    for status in "${statuses[@]}"; do ((status == 0 || status == 77)) || exit 1; done
    for status in "${statuses[@]}"; do ((status == 0)) || exit 77; done
    exit 0
fi

panel=$2
for tool in import convert dunst dunstctl; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"

app_dir=$work/app
mkdir -m 700 "$app_dir" "$work/runtime"
cp "$exe" "$app_dir/chronelle"
python3 "$here/../../bench/clock/write_config.py" "$app_dir/Config.cfg" ShowMode=3
password=Tray-2-check
python3 "$here/write_password.py" "$app_dir" "$password"
# shellcheck source=program.sh
source "$here/program.sh"
# shellcheck source=tray_checks.sh
source "$here/tray_checks.sh"
shots=/tmp/e2e-shots
mkdir -p "$shots"
shot() { import -window root "$shots/$panel-$1.png"; }

wait_for_panel
# The reminder comes at the start of a minute: the next one when there is time enough before it
# to open the password dialog, else the one after.
now=$(date +%s)
due=$((now / 60 * 60 + 60))
((now % 60 <= 35)) || due=$((due + 60))
python3 "$here/write_task.py" "$app_dir" 0 Enabled=1 Frequency=2 \
    Hour=$((10#$(date -d "@$due" +%H))) Minute=$((10#$(date -d "@$due" +%M))) Action=0 \
    TaskName=Reminder "MsgTitle=Tray check" "MsgText=Close me while the password dialog is open."
start_program

# find_menu OWNER EXCEPT: a menu on the screen, waiting up to 5 s: a visible override-redirect
# window of OWNER (a pid, or a class name) other than EXCEPT.
find_menu() {
    local wid search=(--pid "$1")
    [[ $1 =~ ^[0-9]+$ ]] || search=(--class "$1")
    for _ in $(seq 50); do
        for wid in $(xdotool search --onlyvisible "${search[@]}" 2>/dev/null); do
            [[ $wid != "$2" ]] || continue
            xwininfo -id "$wid" | grep -q 'Override Redirect State: yes' || continue
            echo "$wid"
            return
        done
        sleep 0.1
    done
}
# click_icon BUTTON [REPEAT]: clicks the program's icon in the panel.
click_icon() {
    xdotool mousemove --window "$icon_window" "$icon_x" "$icon_y" \
        click --repeat "${2:-1}" --delay 60 "$1"
}

# --- The icon in the panel, activation, the password question -------------------------------
if [[ $panel == tint2 ]]; then
    check "the icon is in tint2's notification area" tint2_icon
    # tint2 shows no tool tips of its own: the program shows its hint as the pointer comes.
    if [[ -n $icon_window ]]; then
        tip=$(tool_tip_window)
        check "hovering the icon shows the program's hint" test -n "$tip"
        [[ -n $tip ]] && sleep 0.3 && shot hint
        xdotool mousemove 300 300
        [[ -z $tip ]] || check "the hint goes as the pointer leaves" gone "$tip"
    fi
else
    item=$(registered_item)
    check "the program's item is registered with the watcher" test -n "$item"
    # The panel shows the item's tool tip on hover: the program's hint.
    check "the item's tool tip is the program's hint" item_tool_tip "$item"
    check "the icon is in lxqt-panel" lxqt_icon
fi
[[ -n "$icon_window" ]] || exit 1
sleep 0.3

if [[ $panel == tint2 ]]; then
    click_icon 1
    # Longer than a double click may take: by then a single click would have opened something.
    sleep 1
    opened=$(xdotool search --all --onlyvisible --pid "$app" \
        --name '^(Password|Chronelle 1.0 Setup Program)$' 2>/dev/null || true)
    check "tint2: a single click opens nothing" test -z "$opened"
    click_icon 1 2
    ask=$(find_window "$app" Password)
    check "tint2: a double click asks for the password" test -n "$ask"
else
    click_icon 1
    ask=$(find_window "$app" Password)
    check "lxqt-panel: one click (activation) asks for the password" test -n "$ask"
    # The item's Activate, as a panel calls it for each click of a double click: while the
    # password question is open it opens nothing more.
    dbus-send --session --type=method_call --dest="$item" /StatusNotifierItem \
        org.kde.StatusNotifierItem.Activate int32:0 int32:0
    sleep 0.5
    count=$(xdotool search --all --onlyvisible --pid "$app" \
        --name '^(Password|Chronelle 1.0 Setup Program)$' 2>/dev/null | wc -l)
    check "lxqt-panel: Activate again while it is open opens nothing more" test "$count" -eq 1
fi
# Opened from the tray, it has the keyboard: typing goes to it without a click.
has_focus() {
    for _ in $(seq 30); do
        [[ "$(xdotool getactivewindow 2>/dev/null)" == "$ask" ]] && return 0
        sleep 0.1
    done
    return 1
}
check "the password dialog opened from the tray has the keyboard focus" has_focus
# Out of the middle of the screen, where the message window will come: both are seen.
[[ -n "$ask" ]] && xdotool windowmove "$ask" 40 40

# --- The tray menu while the password dialog is open ----------------------------------------
click_icon 3
# The program's own menu (tint2), or the panel's, made from the menu the program exports.
if [[ $panel == tint2 ]]; then
    menu=$(find_menu "$app" "$icon_window")
else
    menu=$(find_menu lxqt-panel "$icon_window")
fi
check "a right click on the icon opens the tray menu while a dialog is open" test -n "$menu"
if [[ -n "$menu" ]]; then
    shot menu-over-password
    xdotool key Escape
    check "Escape closes the tray menu" gone "$menu"
fi

# --- A reminder while the password dialog is open -------------------------------------------
wait_for=$((due - $(date +%s) + 15))
message=$(find_window "$app" 'Chronelle Message' $((wait_for > 15 ? wait_for : 15)))
check "the reminder comes while the password dialog is open" test -n "$message"
if [[ -n "$message" ]]; then
    sleep 0.3 # let the window manager finish placing it
    shot reminder-over-password
    # The message window's Close button: 240,176, 81 x 25 in its window.
    xdotool mousemove --window "$message" 280 188 click 1
    check "a click on Close closes the message window" gone "$message"
fi
check "the password dialog is still open" shown "$ask"

# --- The password opens the setup window ----------------------------------------------------
if [[ -n "$ask" ]] && shown "$ask"; then
    xdotool windowactivate --sync "$ask" type --delay 5 "$password"
    xdotool key Return
    setup=$(find_window "$app" "Chronelle 1.0 Setup Program")
    check "the password opens the setup window" test -n "$setup"
    [[ -n "$setup" ]] && sleep 0.3 && shot setup-by-activation
fi

# --- Notices: the program's own window without a notification service, then dunst ----------
second_copy() {
    XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$app_dir/chronelle" >>"$work/log" 2>&1 &
    ended $!
}
second_copy
notice=$(find_window "$app" 'Chronelle Notice')
check "no notification service: the program shows its own notice" test -n "$notice"
[[ -n "$notice" ]] && sleep 0.3 && shot own-notice

balloons() {
    xdotool search --all --onlyvisible --pid "$app" --name '^Chronelle Notice$' 2>/dev/null |
        wc -l
}
start_notifications || failures=$((failures + 1))
before=$(balloons)
second_copy
for _ in $(seq 100); do
    (($(dunstctl count displayed 2>/dev/null || echo 0) > 0)) && break
    sleep 0.1
done
check "dunst running: dunst shows the notice" test "$(dunstctl count displayed)" -gt 0
check "dunst running: no balloon of the program's own" test "$(balloons)" -le "$before"
sleep 0.3
shot dunst-notice
dunstctl close-all
# Closed notices are in dunst's history.
check "dunst's history holds the program's notice" in_dunst_history "already running"

((failures == 0)) || { echo "--- program log"; cat "$work/log"; }
exit $((failures > 0))
