# Sourced by the end-to-end checks that drive the real program: starting it from $app_dir,
# finding its tray icon and windows, opening the setup window, killing it. Needs `work`,
# `app_dir`, `pids` (private_desktop.sh) and a `fail` function; sets `app` and `setup`.
app=
start_program() {
    XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$app_dir/chronelle" >>"$work/log" 2>&1 &
    app=$!
    pids+=($app)
}

# The program's tray icon: its small viewable window embedded in the panel.
tray_icon() {
    local w info
    for _ in $(seq 100); do
        for w in $(xdotool search --pid "$app" 2>/dev/null); do
            info=$(xwininfo -id "$w")
            if grep -q IsViewable <<<"$info" && grep -q 'Width: 2[0-9]$' <<<"$info"; then
                echo "$w"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

wait_window() { # NAME: the id of the program's visible window of that name
    local w
    for _ in $(seq 100); do
        w=$(xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null | head -1 || true)
        [[ -n $w ]] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}

# Opens the setup window by a double click on the tray icon, typing the password when asked.
open_setup() {
    local tray password=$1
    tray=$(tray_icon) || { fail "no tray icon"; return 1; }
    sleep 0.3
    xdotool mousemove --window "$tray" 11 11 click --repeat 2 --delay 60 1
    if [[ -n $password ]]; then
        local ask
        ask=$(wait_window '^Password$') || { fail "no password question"; return 1; }
        xdotool windowactivate --sync "$ask" type --delay 5 "$password"
        xdotool key Return
    fi
    setup=$(wait_window 'Setup Program$') || { fail "no setup window"; return 1; }
    xdotool windowactivate --sync "$setup"
}

kill_program() {
    kill -9 "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}
