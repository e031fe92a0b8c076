#!/usr/bin/env bash
# Builds partsview and starts it in demo/, next to a sample parts database.
set -euo pipefail
cd "$(dirname "$0")/.."
# The program needs an X display; say so before building for minutes.
no_display=
if [ -z "${DISPLAY:-}" ]; then
  no_display="no X display (DISPLAY is not set)"
elif command -v xdpyinfo >/dev/null && ! xdpyinfo >/dev/null 2>&1; then
  no_display="the X display $DISPLAY does not answer"
fi
if [ -n "$no_display" ]; then
  cat >&2 <<TEXT
scripts/run.sh: $no_display, so partsview could not open its window.
Run it in a desktop session, or on a virtual X server (package xvfb,
which scripts/install-deps.sh installs):
  xvfb-run -a scripts/run.sh
TEXT
  exit 1
fi
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target partsview demo_database
mkdir -p demo
cp build/demo/Kivra.sq3 demo/Kivra.sq3
cd demo
exec ../build/app/partsview "$@"
