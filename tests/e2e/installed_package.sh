#!/usr/bin/env bash
# The installed package, started from its desktop entry on a private desktop with a panel: the
# clock window and the tray icon appear, and the program keeps its files in the per-user folder,
# not beside the installed executable. Run by `scripts/package --install-test` once the package is
# installed; skipped (77) when it is not, or when a desktop tool is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
entry=/usr/share/applications/app.chronelle.Chronelle.desktop
[[ -f "$entry" ]] || { echo "SKIP: the package is not installed"; exit 77; }
panel=tint2
# shellcheck source=private_desktop.sh
source "$here/private_desktop.sh"
# shellcheck source=x11_checks.sh
source "$here/x11_checks.sh"

exe=$(sed -n 's/^Exec=//p' "$entry")
check "the desktop entry starts the program on PATH" equal "$(command -v "$exe")" /usr/bin/chronelle
for size in 16 22 24 32 48 64 128 256; do
    check "the ${size}px icon is in the hicolor theme" \
        test -f "/usr/share/icons/hicolor/${size}x${size}/apps/chronelle.png"
done
for doc in Readme.txt License.txt Help.html Tips.cfg; do
    check "$doc is installed" test -f "/usr/share/chronelle/$doc"
done

wait_for_panel
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
# Started the way a desktop starts it: dex reads the entry and runs its Exec line.
if command -v dex >/dev/null; then
    dex "$entry" >"$work/log" 2>&1
else
    "$exe" >"$work/log" 2>&1 &
fi
# The desktop is private: the clock window on it is the program's, and names its process.
wid=
for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Zoze Rizur$' 2>/dev/null | head -1) || true
    [[ -n "$wid" ]] && break
    sleep 0.1
done
check "the clock window opens" test -n "$wid"
pid=$(xdotool getwindowpid "$wid" 2>/dev/null || true)
if [[ -n "$pid" ]]; then
    pids+=("$pid")
    sleep 0.3 # let the window manager finish placing it
    check "the digital clock at 0,0, 96 x 21" equal "$(geometry "$wid")" "0,0 96x21"
    check "the clock window has no taskbar entry" has_state "$wid" SKIP_TASKBAR
    check "the tray icon is in the panel" test -n "$(find_desktop_window "$pid" NORMAL)"
    check "the program runs the installed executable" \
        equal "$(readlink "/proc/$pid/exe")" /usr/bin/chronelle
    stop "$pid"
    check "SIGTERM ends it" test "$status" != running
fi
check "the settings are in the per-user folder" \
    equal "$(stat -c %s "$XDG_DATA_HOME/chronelle/Config.cfg" 2>/dev/null)" 68
check "the per-user folder is the user's alone" \
    equal "$(stat -c %a "$XDG_DATA_HOME/chronelle" 2>/dev/null)" 700
check "nothing is written beside the executable" test ! -e /usr/bin/Config.cfg

((failures == 0)) || cat "$work/log"
exit $((failures > 0))
