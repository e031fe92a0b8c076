#!/usr/bin/env bash
# Builds and runs every test: a normal build, then one with AddressSanitizer
# and UndefinedBehaviorSanitizer. GUI tests run under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

# Every C and C++ file of the tree as .clang-format lays it out.
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
# CI builds treat a warning as an error; a developer's build only shows it.
werror=()
[ "${CI:-}" = true ] && werror=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

# Configures and builds `dir` with the given settings, then runs its tests;
# with `label` set, only the tests of that label.
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "${werror[@]}" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300 ${label:+-L "$label"}
}

# The normal build gets the flags the package is built with: debian/rules
# asks dpkg-buildflags with its settings (hardening, the build folder mapped
# out of the objects). CMake takes no CPPFLAGS; like debhelper, they go
# with the compile flags.
eval "$(debian/rules buildflags)"
shipped_flags=(
  -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS"
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS"
  -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS"
)
unset CFLAGS CPPFLAGS CXXFLAGS LDFLAGS
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${shipped_flags[@]}"
if [ "${PARTSVIEW_SKIP_SANITIZE:-0}" != 1 ]; then
  # One sanitizer build in two steps: first without GTK, which shows that
  # the data side builds and passes on its own, then with it, which adds
  # the GTK parts and runs their tests. Leaks are checked in every test but
  # the GTK ones, whose test properties turn the check off.
  export ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
  sanitize=(-DCMAKE_BUILD_TYPE=Debug -DPARTSVIEW_SANITIZE=ON -DPARTSVIEW_BENCH=OFF)
  run_suite build-asan "${sanitize[@]}" -DPARTSVIEW_GUI=OFF
  label=gtk run_suite build-asan "${sanitize[@]}" -DPARTSVIEW_GUI=ON
else
  run_suite build-nogui -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARTSVIEW_GUI=OFF -DPARTSVIEW_BENCH=OFF
fi
echo "All tests passed."
