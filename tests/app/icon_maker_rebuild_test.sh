#!/usr/bin/env bash
# An edit to the icon maker is built before the icon is drawn again, in a
# cross build too, where the maker is a project of its own
# (app/icon/DrawIcon.cmake). The build is a cross build for this same
# machine (a toolchain file that names the system), with a maker of the
# test's own in place of the real one, beside the real maker's
# CMakeLists.txt: the first maker draws "first", then, edited, "second".
#
# Environment: PV_SOURCE_DIR (the source tree), PV_CMAKE (cmake),
# PV_GENERATOR (CMake's generator of the build that runs the test).
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
maker=$work/maker
mkdir -p "$maker"
cp "$PV_SOURCE_DIR/app/icon/CMakeLists.txt" "$maker/"
echo 'set(CMAKE_SYSTEM_NAME Linux)' >"$work/same_machine.cmake"

# A maker that writes `word` as the icon into the folder it is given.
write_maker() {
  cat >"$maker/MakeMainIcon.cpp" <<END
#include <fstream>
#include <string>
int main(int, char** argv) {
  std::ofstream(std::string(argv[1]) + "/mainicon.ico") << "$1";
}
END
}

build() {
  "$PV_CMAKE" --build "$work/build" >"$work/build.log" 2>&1 || {
    cat "$work/build.log"
    exit 1
  }
}

drawn() {
  local got
  got=$(cat "$work/build/icon/mainicon.ico")
  if [ "$got" != "$1" ]; then
    echo "FAIL: the icon drawn is \"$got\", not \"$1\" ($2)"
    exit 1
  fi
}

write_maker first
"$PV_CMAKE" -S "$PV_SOURCE_DIR/tests/app/icon_maker_rebuild" -B "$work/build" -G "$PV_GENERATOR" \
  -DCMAKE_TOOLCHAIN_FILE="$work/same_machine.cmake" -DPV_SOURCE_DIR="$PV_SOURCE_DIR" \
  -DMAKER="$maker" >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  exit 1
}
build
drawn first "the first build"
if [ ! -x "$work/build/icon-maker/make_main_icon" ]; then
  echo "FAIL: the maker was not built as a project of its own, as in a cross build"
  exit 1
fi

# Edited a second later, so that no clock's granularity hides the edit.
sleep 1
write_maker second
build
drawn second "after the maker was edited"

# Nothing edited: the maker's project is asked again but nothing is drawn anew.
before=$(stat -c %y "$work/build/icon/mainicon.ico")
sleep 1
build
after=$(stat -c %y "$work/build/icon/mainicon.ico")
if [ "$before" != "$after" ]; then
  echo "FAIL: the icon was drawn again though nothing changed"
  exit 1
fi
echo "The edited maker was built and drew the icon; an unchanged one drew nothing."
