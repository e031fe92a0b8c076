#!/usr/bin/env bash
# Builds and runs every test: a normal build, then one with AddressSanitizer
# and UndefinedBehaviorSanitizer. GUI tests run under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${PARTSVIEW_SKIP_SANITIZE:-0}" != 1 ]; then
  # GTK+ and GLib keep caches for the life of the process; leaks are not checked.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DPARTSVIEW_SANITIZE=ON -DPARTSVIEW_BENCH=OFF
fi
echo "All tests passed."
