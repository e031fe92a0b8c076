#!/usr/bin/env bash
# The parts grid through the accessibility bus, as a screen reader reads it:
# the real partsview with GTK+'s accessibility modules (gail, atk-bridge) in
# a private D-Bus session with the AT-SPI bus, read by the AT-SPI client in
# grid_accessibility_e2e.py. Needs an X display (the test X server).
#
# Usage: grid_accessibility_e2e.sh PARTSVIEW
# Exit status: 0 passed, 1 failed, 77 skipped because the accessibility bus
# could not be started here.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
partsview=$1
python=/usr/bin/python3  # the system's, which has pyatspi
launcher=/usr/libexec/at-spi-bus-launcher

skip() {
  echo "SKIPPED: $*"
  exit 77
}

if [ "${PV_A11Y_INNER:-}" != 1 ]; then
  [ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display"; exit 1; }
  # Missing packages are an install fault (scripts/install-deps.sh), not a
  # reason to skip.
  command -v dbus-run-session >/dev/null || { echo "FAIL: no dbus-run-session (dbus)"; exit 1; }
  [ -x "$launcher" ] || { echo "FAIL: no $launcher (at-spi2-core)"; exit 1; }
  "$python" -c "import pyatspi" || { echo "FAIL: no pyatspi (python3-pyatspi)"; exit 1; }
  dbus-run-session -- true 2>/dev/null || skip "dbus-run-session cannot start a session bus"
  PV_A11Y_INNER=1 exec dbus-run-session -- "$0" "$@"
fi

# Inside the private session bus.
folder=$(mktemp -d)
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT

# The session bus starts the AT-SPI bus launcher on demand (its D-Bus
# service file); the launcher starts the registry when the program joins.
bus_up=0
for _ in $(seq 50); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >"$folder/bus.txt" 2>&1; then
    bus_up=1
    break
  fi
  sleep 0.1
done
if [ "$bus_up" != 1 ]; then
  cat "$folder/bus.txt"
  skip "the AT-SPI bus did not start (org.a11y.Bus.GetAddress has no answer)"
fi

"$python" "$here/grid_accessibility_e2e.py" --make-database "$folder/Kivra.sq3" || exit 1
(
  cd "$folder" || exit 1
  unset NO_AT_BRIDGE
  export GTK_MODULES=gail:atk-bridge
  exec "$partsview"
) >"$folder/stdout.txt" 2>"$folder/stderr.txt" &
program_pid=$!

"$python" "$here/grid_accessibility_e2e.py"
status=$?
if [ "$status" != 0 ]; then
  echo "--- partsview standard output:"
  cat "$folder/stdout.txt"
  echo "--- partsview standard error:"
  cat "$folder/stderr.txt"
fi
exit "$status"
