#!/usr/bin/env bash
# A session that starts the program before its panel, and a panel that stops and starts again,
# under tint2 (XEmbed) and lxqt-panel (StatusNotifierItem), each on a private desktop with a
# session bus of its own:
#   - while no panel runs, the program shows no window of its own (no loose icon);
#   - the panel started later shows the icon (tint2 embeds it; lxqt-panel's watcher holds the
#     program's item and the panel draws it), with the program's hint;
#   - the panel ends: no icon is left on the desktop; started again, it shows the icon again,
#     with its hint, and activating it (tint2: a double click; lxqt-panel: a click) opens the
#     setup window.
# Screenshots of the key moments go to /tmp/e2e-shots/late-<panel>-*.png. Every wait is bounded.
#   late_panels.sh PATH-TO-CHRONELLE          both panels, side by side
#   late_panels.sh PATH-TO-CHRONELLE PANEL    one: tint2 or lxqt-panel
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)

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
for tool in import convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
panel_later=1
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"

app_dir=$work/app
mkdir -m 700 "$app_dir" "$work/runtime"
cp "$exe" "$app_dir/chronelle"
# No clock window: every window of the program on the screen is a tray icon's or opened from it.
python3 "$here/../../bench/clock/write_config.py" "$app_dir/Config.cfg" ShowMode=3
# shellcheck source=program.sh
source "$here/program.sh"
# shellcheck source=tray_checks.sh
source "$here/tray_checks.sh"
shots=/tmp/e2e-shots
mkdir -p "$shots"
shot() { import -window root "$shots/late-$panel-$1.png"; }

# icon_in_panel WHEN: the checks of the icon in the panel that has just started.
icon_in_panel() {
    if [[ $panel == tint2 ]]; then
        check "$1: the icon is embedded in tint2" tint2_icon
    else
        item=$(registered_item)
        check "$1: the program's item is registered with the panel's watcher" test -n "$item"
        [[ -n $item ]] && check "$1: the item's tool tip is the program's hint" item_tool_tip "$item"
        check "$1: the icon is in lxqt-panel" lxqt_icon
    fi
    check "$1: no window of the program is outside the panel" no_loose_window 1
    # tint2 shows no tool tips of its own: the program shows its hint as the pointer comes.
    if [[ $panel == tint2 && -n $icon_window ]]; then
        tip=$(tool_tip_window)
        check "$1: hovering the icon shows the program's hint" test -n "$tip"
        [[ -n $tip ]] && sleep 0.3 && shot "${1// /-}-hint"
        xdotool mousemove 300 300
        [[ -z $tip ]] || check "$1: the hint goes as the pointer leaves" gone "$tip"
    fi
}

# --- No panel yet ---------------------------------------------------------------------------
start_program
# The program is up once its hidden main window exists.
for _ in $(seq 100); do
    xdotool search --pid "$app" --name '^Chronelle 1.0 Hide Form$' >/dev/null 2>&1 && break
    sleep 0.1
done
check "no panel: the program shows no window (no loose icon)" no_loose_window 2
shot no-panel

# --- The panel starts after the program -----------------------------------------------------
start_panel
wait_for_panel
icon_in_panel "late panel"
shot late-panel

# --- The panel ends and starts again --------------------------------------------------------
stop_panel KILL
check "panel gone: no icon is left on the desktop" loose_windows_gone
shot panel-gone
start_panel
wait_for_panel
icon_in_panel "restarted panel"
shot restarted-panel

# Activation, in the panel that came back: the setup window opens (no password is set).
if [[ -n ${icon_window:-} ]]; then
    if [[ $panel == tint2 ]]; then
        xdotool mousemove --window "$icon_window" "$icon_x" "$icon_y" \
            click --repeat 2 --delay 60 1
    else
        xdotool mousemove --window "$icon_window" "$icon_x" "$icon_y" click 1
    fi
    setup=$(find_window "$app" "Chronelle 1.0 Setup Program")
    check "restarted panel: activating the icon opens the setup window" test -n "$setup"
    [[ -n $setup ]] && sleep 0.3 && shot setup-by-activation
fi

((failures == 0)) || { echo "--- program log"; cat "$work/log"; }
exit $((failures > 0))
