#!/usr/bin/env bash
# The parts grid read aloud by Orca, the screen reader: the real partsview
# with GTK+'s accessibility modules in a private D-Bus session with the
# AT-SPI bus, Orca's speech taken from its debug log by
# orca_reading_e2e.py. Needs an X display (the test X server).
#
# Usage: orca_reading_e2e.sh PARTSVIEW
# Exit status: 0 passed, 1 failed, 77 skipped because the accessibility bus
# could not be started here.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
partsview=$1
python=/usr/bin/python3  # the system's, which Orca runs on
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
  [ -x /usr/bin/orca ] || { echo "FAIL: no /usr/bin/orca (orca)"; exit 1; }
  dbus-run-session -- true 2>/dev/null || skip "dbus-run-session cannot start a session bus"
  PV_A11Y_INNER=1 exec dbus-run-session -- "$0" "$@"
fi

# Inside the private session bus.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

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

"$python" "$here/orca_reading_e2e.py" "$partsview" "$folder"
status=$?
if [ "$status" != 0 ]; then
  echo "--- Orca's speech:"
  grep "SPEECH OUTPUT" "$folder/orca.log"
fi
exit "$status"
