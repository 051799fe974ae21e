# Sourced by the end-to-end checks: a private work folder and a private Xvfb desktop (on a free
# display number) with openbox, both removed at exit; with `with_panel=1` set before, a tint2
# panel too, whose notification area takes tray icons. Sets `work` and DISPLAY, and `pids` for
# the processes to stop at exit. Exits 77 (skipped) when a desktop tool is missing.
tools=(Xvfb openbox xdotool xwininfo xprop python3)
[[ "${with_panel:-}" == 1 ]] && tools+=(tint2)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
chmod 700 "$work"
# The program under test saves its settings when it is stopped, and that save brings the user's
# autostart entry in line: a home of its own keeps it away from the real one.
mkdir -m 700 "$work/home" "$work/config" "$work/data" "$work/cache"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_CACHE_HOME=$work/cache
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
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
if [[ "${with_panel:-}" == 1 ]]; then
    tint2 >/dev/null 2>&1 &
    pids+=($!)
fi
