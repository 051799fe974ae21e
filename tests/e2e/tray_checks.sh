# Sourced by the tray checks after program.sh: the program's icon as the panel shows it, seen
# from outside. Every wait is bounded.

# registered_item: the bus name of the program's item once the panel's watcher holds it, waiting
# up to 10 s; prints nothing when it does not.
registered_item() {
    local entry service
    for _ in $(seq 100); do
        for entry in $(watcher_property RegisteredStatusNotifierItems |
            grep -o '[^[:space:]]*/'); do
            service=${entry%/}
            [[ $(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
                /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
                "string:$service" 2>/dev/null | awk '{print $NF}') == "$app" ]] &&
                { echo "$service"; return; }
        done
        sleep 0.1
    done
}

# item_tool_tip ITEM: whether the item's tool tip, which the panel shows on hover, is the
# program's hint.
item_tool_tip() {
    dbus-send --session --print-reply --reply-timeout=2000 --dest="$1" \
        /StatusNotifierItem org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierItem string:ToolTip 2>/dev/null |
        grep -q '"Chronelle 1.0 Vaved Aviz"'
}

# lxqt_icon: the program's icon in lxqt-panel, which holds the status notifier alone: the icon is
# what differs from the panel's background. Waits up to 5 s; sets icon_window (the panel's),
# icon_x and icon_y, or returns 1.
lxqt_icon() {
    local box
    for _ in $(seq 50); do
        icon_window=$(xdotool search --onlyvisible --class lxqt-panel 2>/dev/null | head -1)
        if [[ -n "$icon_window" ]]; then
            # (`import` without a window would wait for one to be picked with the mouse.)
            import -window "$icon_window" "$work/panel.png"
            box=$(convert "$work/panel.png" -format '%@' info: 2>/dev/null)
            if [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] &&
                ((BASH_REMATCH[1] > 0 && BASH_REMATCH[1] < 64)); then
                icon_x=$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2))
                icon_y=$((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
                return 0
            fi
        fi
        sleep 0.1
    done
    icon_window=
    return 1
}

# in_panel WID: whether the window is inside one of the panel's windows (as tint2 embeds an
# XEmbed icon).
in_panel() {
    local wid=$1 root parent panels
    panels=" $(xdotool search --class "$panel" 2>/dev/null | tr '\n' ' ') "
    root=$(($(xwininfo -root | awk '/Window id:/ {print $4}')))
    while ((wid != root)); do
        [[ $panels == *" $wid "* ]] && return 0
        parent=$(xwininfo -children -id "$wid" 2>/dev/null | awk '/Parent window id:/ {print $4}')
        [[ -n $parent ]] || return 1
        wid=$((parent))
    done
    return 1
}

# tint2_icon: the program's icon embedded in tint2, waiting up to 5 s; sets icon_window, icon_x
# and icon_y, or returns 1.
tint2_icon() {
    icon_window=$(find_desktop_window "$app" NORMAL)
    icon_x=11 icon_y=11
    [[ -n $icon_window ]] && in_panel "$icon_window"
}

# loose_windows: the program's windows on the screen that are not inside the panel, one a line.
loose_windows() {
    local wid
    for wid in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
        in_panel "$wid" || echo "$wid"
    done
}
# no_loose_window SECONDS: whether the program shows no window outside the panel, looked at
# through SECONDS.
no_loose_window() {
    local loose
    for _ in $(seq $(($1 * 10))); do
        loose=$(loose_windows)
        [[ -z $loose ]] || { echo "      loose: $(for w in $loose; do geometry "$w"; done)"; return 1; }
        sleep 0.1
    done
}
# loose_windows_gone: waits up to 5 s until the program shows no window outside the panel.
loose_windows_gone() {
    for _ in $(seq 50); do
        [[ -z $(loose_windows) ]] && return 0
        sleep 0.1
    done
    return 1
}

# tool_tip_window: moves the pointer onto the icon from elsewhere, as a user does, and prints the
# program's tool tip window once it shows (within 5 s). (Qt takes a pointer that comes back to
# where it last was as no move at all, so the pointer arrives at two points in turn.)
tool_tip_window() {
    local wid
    xdotool mousemove 300 300
    sleep 0.2
    xdotool mousemove --window "$icon_window" 4 4
    sleep 0.1
    xdotool mousemove --window "$icon_window" "$icon_x" "$icon_y"
    for _ in $(seq 50); do
        for wid in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
            xprop -id "$wid" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP &&
                { echo "$wid"; return; }
        done
        sleep 0.1
    done
}
