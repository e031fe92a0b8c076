#!/usr/bin/env bash
# The package rebuilds bit for bit: the last commit of the source checkout
# PV_SOURCE_DIR is cloned into two temporary folders of different names and
# depths, each clone is configured, built (only what the package holds) and
# packed minutes apart, and the two packages must be the same bytes. On a
# difference the first differing member is named, down to the file inside
# the archive, and diffoscope's report follows where it is installed.
# Exit status: 0 passed, 1 failed, 77 skipped (not a git checkout).
set -uo pipefail
source_dir=$PV_SOURCE_DIR
git -C "$source_dir" rev-parse HEAD >/dev/null 2>&1 ||
  { echo "SKIPPED: $source_dir is not a git checkout"; exit 77; }
# The package's time stamps must come from the commit, not from here.
unset SOURCE_DATE_EPOCH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

# Clones, builds and packs into `folder`/out; prints the package's path.
pack() {
  local folder=$1
  git clone -q --no-local "$source_dir" "$folder/src" || return 1
  cmake -S "$folder/src" -B "$folder/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPARTSVIEW_BENCH=OFF >"$folder/configure.log" 2>&1 ||
    { cat "$folder/configure.log"; return 1; }
  cmake --build "$folder/build" -j"$jobs" --target partsview_installed package_documents \
    >"$folder/build.log" 2>&1 || { tail -50 "$folder/build.log"; return 1; }
  cpack --config "$folder/build/CPackConfig.cmake" -B "$folder/out" >"$folder/cpack.log" 2>&1 ||
    { cat "$folder/cpack.log"; return 1; }
  ls "$folder"/out/partsview_*.deb
}

# Names the first member of the two archives (ar members, then the files
# of the control and data archives) whose bytes or listing differ.
first_difference() {
  local a=$1 b=$2
  mkdir -p "$work/a" "$work/b"
  (cd "$work/a" && ar x "$a") && (cd "$work/b" && ar x "$b") || { echo "  not ar archives"; return; }
  local members_a members_b
  members_a=$(ar t "$a")
  members_b=$(ar t "$b")
  [ "$members_a" = "$members_b" ] ||
    { echo "  the member lists differ: $(echo $members_a) against $(echo $members_b)"; return; }
  # The ar headers: names, times, owners, modes, sizes.
  cmp -s <(head -c 8 "$a"; ar tvO "$a") <(head -c 8 "$b"; ar tvO "$b") ||
    echo "  the ar headers differ: $(diff <(ar tvO "$a") <(ar tvO "$b") | grep '^[<>]' | head -2 | tr '\n' ' ')"
  local member
  for member in $members_a; do
    cmp -s "$work/a/$member" "$work/b/$member" && continue
    echo "  first differing member: $member"
    case $member in
      *.tar*)
        local listing_a listing_b
        listing_a=$(tar -tvf "$work/a/$member" --full-time)
        listing_b=$(tar -tvf "$work/b/$member" --full-time)
        [ "$listing_a" = "$listing_b" ] ||
          echo "  its listing differs first at: $(diff <(echo "$listing_a") <(echo "$listing_b") | grep '^[<>]' | head -2 | tr '\n' ' ')"
        mkdir -p "$work/a/x" "$work/b/x"
        tar -xf "$work/a/$member" -C "$work/a/x" && tar -xf "$work/b/$member" -C "$work/b/x"
        local file
        file=$(diff -rq "$work/a/x" "$work/b/x" | head -1)
        [ -n "$file" ] && echo "  first differing file: ${file//$work\//}"
        ;;
    esac
    return
  done
}

echo "=== first build"
first=$(pack "$work/one") || { echo "FAIL: the first build"; exit 1; }
echo "=== second build, in a deeper folder with another name"
second=$(pack "$work/the/second/build-folder") || { echo "FAIL: the second build"; exit 1; }
echo "$(sha256sum "$first" | cut -c1-16)  $first"
echo "$(sha256sum "$second" | cut -c1-16)  $second"
if ! cmp -s "$first" "$second"; then
  echo "FAIL: the two packages differ"
  first_difference "$first" "$second"
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$first" "$second" | head -100
  fi
  exit 1
fi
echo "passed"
