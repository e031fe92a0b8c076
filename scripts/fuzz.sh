#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (build-fuzz/), then runs each target for
# SECONDS seconds (default 60), one after the other.
#
#   scripts/fuzz.sh [SECONDS]
#
# Each target starts from its seed corpus in fuzz/corpus/<target>/ and
# keeps what it learns in build-fuzz/corpus/<target>/. A finding (crash,
# sanitizer report, timeout, memory limit) is written to
# build-fuzz/findings/<target>/; the script names every finding's path and
# fails. Rerun one with: build-fuzz/fuzz/<target>_fuzzer <path>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh clang libclang-rt-14-dev

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPARTSVIEW_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers

export ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
findings=()
for target in statement values description query; do
  fuzzer=build-fuzz/fuzz/${target}_fuzzer
  [ -x "$fuzzer" ] || continue  # the description target needs the GUI build
  corpus=build-fuzz/corpus/$target
  found=build-fuzz/findings/$target
  mkdir -p "$corpus" "$found"
  before=$(ls "$found")
  echo "== $target: ${seconds}s"
  status=0
  "$fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$found/" "$corpus" "fuzz/corpus/$target" 2>&1 |
    grep -Ev '^#[0-9].*(NEW|REDUCE|pulse)|^"|NEW_FUNC' || status=${PIPESTATUS[0]}
  new=$(comm -13 <(echo "$before") <(ls "$found"))
  for f in $new; do findings+=("$found/$f"); done
  if [ "$status" -ne 0 ] && [ -z "$new" ]; then findings+=("($target ended with status $status)"); fi
done

if [ ${#findings[@]} -gt 0 ]; then
  echo "Fuzzing found a fault; reproduce with the target and the input:"
  printf '  %s\n' "${findings[@]}"
  exit 1
fi
echo "Fuzzing found nothing."
