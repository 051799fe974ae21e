# Sourced after private_desktop.sh by the end-to-end checks that drive the setup window: starting
# the program from $app_dir, opening the setup window, killing the program. Builds on
# x11_checks.sh (sourced here); sets `app` and `setup`.
# shellcheck source=x11_checks.sh
source "$here/x11_checks.sh"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

app=
start_program() {
    XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$app_dir/chronelle" >>"$work/log" 2>&1 &
    app=$!
    pids+=($app)
}

# Opens the setup window by a double click on the tray icon, typing the password when asked.
open_setup() {
    local tray ask password=$1
    tray=$(find_desktop_window "$app" NORMAL)
    [[ -n $tray ]] || { fail "no tray icon"; return 1; }
    sleep 0.3
    xdotool mousemove --window "$tray" 11 11 click --repeat 2 --delay 60 1
    if [[ -n $password ]]; then
        ask=$(find_window "$app" Password)
        [[ -n $ask ]] || { fail "no password question"; return 1; }
        xdotool windowactivate --sync "$ask" type --delay 5 "$password"
        xdotool key Return
    fi
    setup=$(find_window "$app" "Chronelle 1.0 Setup Program")
    [[ -n $setup ]] || { fail "no setup window"; return 1; }
    xdotool windowactivate --sync "$setup"
}

kill_program() {
    kill -9 "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}
