#!/usr/bin/env bash
# What dpkg-source takes into the source package: every file of the tree,
# including ones whose names start like a build folder's (build_info.cpp,
# output_format.h), and none of what a working tree's tools leave at its
# top (build folders, obj-TRIPLET, demo/, out/, shots/, packages).
# A copy of the tree's tracked files (git ls-files; debian/ alone where the
# tree is no git checkout) with those names added is packed and listed.
# Settings: PV_SOURCE_DIR. Exit status: 0 passed, 1 failed, 77 skipped.
set -uo pipefail
command -v dpkg-source >/dev/null || { echo "SKIPPED: no dpkg-source (dpkg-dev)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/partsview-tree
mkdir -p "$tree"
if git -C "$PV_SOURCE_DIR" rev-parse --show-toplevel >/dev/null 2>&1; then
  git -C "$PV_SOURCE_DIR" ls-files -z | tar -C "$PV_SOURCE_DIR" --null -T - -cf - | tar -C "$tree" -xf -
else
  cp -r "$PV_SOURCE_DIR/debian" "$tree/"
fi
kept=(data/build_info.cpp core/output_format.h scripts/build-info.sh tests/demo_test.cpp
  grid/shots_of.h dataset/objects.cpp)
left_out=(build/CMakeCache.txt build-asan/a build-arm64/a build-ppc64el/gui/a
  obj-x86_64-linux-gnu/a demo/Kivra.sq3 out/a shots/grid.png partsview_1.0_amd64.deb
  tests/__pycache__/a.pyc)
for file in "${kept[@]}" "${left_out[@]}"; do
  mkdir -p "$tree/$(dirname "$file")"
  [ -e "$tree/$file" ] && { echo "FAIL: $file is a file of the tree already"; exit 1; }
  echo x >"$tree/$file"
done
# (Version control files stay out too, dpkg-source's default.)
expected=$(cd "$tree" && find . -type f | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${left_out[@]}") |
  grep -vE '(^|/)\.git' | sort)
(cd "$work" && dpkg-source -b "$tree" >"$work/source.log" 2>&1) || { cat "$work/source.log"; exit 1; }
tarball=("$work"/*.tar.*)
actual=$(tar -tf "${tarball[0]}" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
if [ "$expected" != "$actual" ]; then
  echo "FAIL: the source package's files (< expected, > packed)"
  diff <(echo "$expected") <(echo "$actual") | grep '^[<>]'
  exit 1
fi
echo "$(wc -l <<<"$actual") files packed, ${#left_out[@]} left out"
echo "passed"
