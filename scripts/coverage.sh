#!/usr/bin/env bash
# Line and branch coverage of the product code by the tests, per folder.
# Builds with gcc's counting (PARTSVIEW_COVERAGE: --coverage, no
# optimisation) in build-coverage/, runs every test but the package's under
# a virtual X server, and prints what gcovr counts per folder. Branches that
# only the throwing of an exception makes are left out of the branch figure
# (--exclude-throw-branches): every call that can throw has one, and no test
# can take them all.
#
#   scripts/coverage.sh              build, run, print
#   scripts/coverage.sh --html DIR   also a page per file in DIR
set -euo pipefail
cd "$(dirname "$0")/.."
html=""
if [ "${1:-}" = "--html" ]; then html="${2:?--html needs a folder}"; fi
scripts/install-deps.sh
build=build-coverage
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPARTSVIEW_COVERAGE=ON -DPARTSVIEW_BENCH=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
nice cmake --build "$build" -j"$(nproc)"
# Counts of an earlier run would add to this one's.
find "$build" -name '*.gcda' -delete
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  nice ctest --test-dir "$build" -LE package --output-on-failure -j"$(nproc)" >"$build/tests.log" 2>&1 || status=$?
tail -n 3 "$build/tests.log"
[ "$status" = 0 ] || echo "Some tests failed (see $build/tests.log); the figures count what ran."
folders=(core dataset data grid formstream toolkit ui app)
filters=()
for f in "${folders[@]}"; do filters+=(--filter "$f/"); done
# The build folder as the place to look for counts: gcovr then runs gcov
# where each object was compiled, which resolves the relative paths.
gcovr_args=(--root . "${filters[@]}" --exclude-throw-branches --gcov-ignore-parse-errors
  -j "$(nproc)" --json-summary "$build/coverage.json")
[ -n "$html" ] && mkdir -p "$html" && gcovr_args+=(--html-details "$html/index.html")
nice gcovr "${gcovr_args[@]}" "$build" >/dev/null
python3 - "$build/coverage.json" "${folders[@]}" <<'PY'
import json, sys
summary = json.load(open(sys.argv[1]))
print(f"{'folder':<11} {'lines':>15} {'%':>6}  {'branches':>15} {'%':>6}")
def row(name, files):
    lt = sum(f["line_total"] for f in files); lc = sum(f["line_covered"] for f in files)
    bt = sum(f["branch_total"] for f in files); bc = sum(f["branch_covered"] for f in files)
    pct = lambda c, t: f"{100.0 * c / t:5.1f}%" if t else "    -"
    print(f"{name:<11} {lc:>7}/{lt:<7} {pct(lc, lt)}  {bc:>7}/{bt:<7} {pct(bc, bt)}")
for folder in sys.argv[2:]:
    row(folder + "/", [f for f in summary["files"] if f["filename"].startswith(folder + "/")])
row("all", summary["files"])
PY
exit "$status"
