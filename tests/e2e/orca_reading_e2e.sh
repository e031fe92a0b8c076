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
. "$here/accessibility_session.sh"
if [ "${PV_A11Y_INNER:-}" != 1 ]; then
  [ -x /usr/bin/orca ] || { echo "FAIL: no /usr/bin/orca (orca)"; exit 1; }
  enter_private_session "$@"
fi

# Inside the private session bus.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

wait_for_accessibility_bus "$folder"

"$python" "$here/orca_reading_e2e.py" "$partsview" "$folder"
status=$?
if [ "$status" != 0 ]; then
  echo "--- Orca's speech:"
  grep "SPEECH OUTPUT" "$folder/orca.log"
fi
exit "$status"
