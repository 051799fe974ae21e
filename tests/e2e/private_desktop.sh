# Sourced by the end-to-end checks: a private work folder and a private Xvfb desktop (on a free
# display number) with openbox, both removed at exit. Sets `work` and DISPLAY, and `pids` for
# the processes to stop at exit. Exits 77 (skipped) when a desktop tool is missing.
for tool in Xvfb openbox xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
chmod 700 "$work"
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
