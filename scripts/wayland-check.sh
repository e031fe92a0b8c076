#!/usr/bin/env bash
# The manual check of the program under Wayland: weston, nested in a
# virtual X server (its x11 back end, which gives it a pointer; the
# headless back end has none, and its Xwayland crashes when xdotool moves
# one), runs the program on its Xwayland in a folder with the sample
# database. The pointer of the outer server presses Button1 through
# weston; the script then keeps screenshots of weston's screen before and
# after the press for a person to look at, closes the window and checks
# that the program ended with status 0, wrote nothing on standard output
# and left the database's bytes as they were.
#
# Usage (after a build in build/): scripts/wayland-check.sh [OUTPUT_FOLDER]
# Needs weston and xwayland (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=$(realpath -m "${1:-build/wayland-check}")
if [ -z "${WAYLAND_CHECK_INNER:-}" ]; then
  rm -rf "$out" && mkdir -p "$out"
  WAYLAND_CHECK_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$out"
fi
cd "$out"
mkdir -m 700 runtime
cp "$top/build/demo/Kivra.sq3" .
export XDG_RUNTIME_DIR=$out/runtime
weston --backend=x11-backend.so --xwayland --socket=partsview-check --width=1024 --height=768 \
  >weston.log 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null || true' EXIT
for _ in $(seq 150); do grep -q 'xserver listening on display' weston.log && break; sleep 0.2; done
xwayland=$(grep -o 'xserver listening on display :[0-9]*' weston.log | grep -o ':[0-9]*$')
echo "Xwayland at $xwayland, in weston on $DISPLAY"
DISPLAY=$xwayland "$top/build/app/partsview" >stdout.txt 2>stderr.txt &
program=$!
window=
for _ in $(seq 150); do
  window=$(DISPLAY=$xwayland xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "FAIL: no window"; exit 1; }
DISPLAY=$xwayland xwininfo -id "$window" | grep -E 'Absolute|Width|Height'
at() { DISPLAY=$2 xwininfo -id "$1" | awk -v k="$3" '$0 ~ "Absolute upper-left " k {print $4}'; }
host=$(xwininfo -root -children | awk '/1024x768/ {print $1; exit}')
x=$(($(at "$host" "$DISPLAY" X) + $(at "$window" "$xwayland" X) + 60))
y=$(($(at "$host" "$DISPLAY" Y) + $(at "$window" "$xwayland" Y) + 26))
import -window root before-press.png
xdotool mousemove "$x" "$y" sleep 0.5 click 1
# The grid fills within a second or two; the screenshot is for a person.
sleep 3
import -window root after-press.png
DISPLAY=$xwayland "$top/build/tests/e2e/send_close_request" "$window"
status=0
wait $program || status=$?
echo "status $status; standard output: $(wc -c <stdout.txt) bytes"
cmp -s Kivra.sq3 "$top/build/demo/Kivra.sq3" && echo "database unchanged"
echo "screenshots: $out/before-press.png $out/after-press.png"
[ "$status" = 0 ] && [ ! -s stdout.txt ] && cmp -s Kivra.sq3 "$top/build/demo/Kivra.sq3"
