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
. "$here/accessibility_session.sh"
if [ "${PV_A11Y_INNER:-}" != 1 ]; then
  "$python" -c "import pyatspi" || { echo "FAIL: no pyatspi (python3-pyatspi)"; exit 1; }
  enter_private_session "$@"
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

wait_for_accessibility_bus "$folder"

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
