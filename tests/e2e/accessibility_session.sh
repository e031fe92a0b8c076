# Sourced by the end-to-end scripts that read partsview through the
# accessibility bus: the private D-Bus session they run in, and the wait for
# its AT-SPI bus. Exit status 77 (skipped) only when the bus cannot be
# started here; a missing package is an install fault (scripts/install-deps.sh).

skip() {
  echo "SKIPPED: $*"
  exit 77
}

# Outside the private session: checks the display and the bus tools, then
# runs the calling script again, with its arguments, inside a session bus
# of its own. Returns only when already inside.
enter_private_session() {
  [ "${PV_A11Y_INNER:-}" = 1 ] && return
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display"; exit 1; }
  command -v dbus-run-session >/dev/null || { echo "FAIL: no dbus-run-session (dbus)"; exit 1; }
  [ -x "$launcher" ] || { echo "FAIL: no $launcher (at-spi2-core)"; exit 1; }
  dbus-run-session -- true 2>/dev/null || skip "dbus-run-session cannot start a session bus"
  PV_A11Y_INNER=1 exec dbus-run-session -- "$0" "$@"
}

# Inside: waits until the session bus has started the AT-SPI bus launcher
# (on demand, through its D-Bus service file); the launcher starts the
# registry when the program joins. `folder` keeps the last answer.
wait_for_accessibility_bus() {
  local folder=$1
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >"$folder/bus.txt" 2>&1 && return
    sleep 0.1
  done
  cat "$folder/bus.txt"
  skip "the AT-SPI bus did not start (org.a11y.Bus.GetAddress has no answer)"
}
