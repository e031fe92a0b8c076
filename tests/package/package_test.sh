#!/usr/bin/env bash
# The Debian package as a user gets it. Steps (CTest runs each as a test):
#   build     make the package with CPack from this build into PV_PACKAGE_DIR
#   contents  its file list, the private SQLite link, the program's run path,
#             its Depends
#   checks    lintian, desktop-file-validate, appstreamcli, man
#   run       the installed program under the X server at DISPLAY, with
#             SQLite's development link hidden: with the package's link the
#             rows arrive and no dialog shows; without it the press shows the
#             library message
# Settings come from the environment (tests/package/CMakeLists.txt).
# Exit status: 0 passed, 1 failed, 77 skipped (no rights for a mount
# namespace).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
step=$1
deb_glob="$PV_PACKAGE_DIR/partsview_*.deb"
dev_link=/usr/lib/$PV_MULTIARCH/libsqlite3.so
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Compares an actual text with the expected one; shows both when they differ.
expect_text() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" != "$actual" ]; then
    fail "$what"
    diff <(echo "$expected") <(echo "$actual") | sed 's/^/  /'
  fi
}

the_deb() {
  local debs=($deb_glob)
  [ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one package in $PV_PACKAGE_DIR"; exit 1; }
  echo "${debs[0]}"
}

step_build() {
  rm -rf "$PV_PACKAGE_DIR"
  mkdir -p "$PV_PACKAGE_DIR"
  cpack --config "$PV_CPACK_CONFIG" -B "$PV_PACKAGE_DIR" || exit 1
  local deb
  deb=$(the_deb) || exit 1
  local arch version
  arch=$(dpkg --print-architecture)
  version=$(dpkg-deb -f "$deb" Version)
  expect_text "file name" "partsview_${version}_${arch}.deb" "$(basename "$deb")"
}

step_contents() {
  local deb
  deb=$(the_deb) || exit 1
  # Every file and link, nothing outside the package's own names.
  local expected="./usr/bin/partsview
./usr/lib/partsview/libsqlite3.so -> ../$PV_MULTIARCH/libsqlite3.so.0
./usr/share/applications/partsview.desktop
./usr/share/doc/partsview/changelog.gz
./usr/share/doc/partsview/copyright"
  for size in 16 32 48 64 128 256; do
    expected+=$'\n'"./usr/share/icons/hicolor/${size}x${size}/apps/partsview.png"
  done
  expected+=$'\n'"./usr/share/man/man1/partsview.1.gz"
  expected+=$'\n'"./usr/share/metainfo/org.example.partsview.metainfo.xml"
  expected=$(sort <<<"$expected")
  local actual
  actual=$(dpkg-deb -c "$deb" | grep -v '^d' | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | sort)
  expect_text "file list" "$expected" "$actual"

  # The link's target is the runtime library the package depends on.
  [ -e "/usr/lib/$PV_MULTIARCH/libsqlite3.so.0" ] ||
    fail "no /usr/lib/$PV_MULTIARCH/libsqlite3.so.0 for the link to reach"

  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"
  # The installed program finds its private folder through its run path; it
  # links no SQLite. The build tree's program has no run path.
  local dynamic
  dynamic=$(readelf -d "$root/usr/bin/partsview")
  grep -q 'Library runpath: \[\$ORIGIN/../lib/partsview\]' <<<"$dynamic" ||
    fail "installed program's run path: $(grep -i 'path' <<<"$dynamic")"
  grep -q 'NEEDED.*sqlite' <<<"$dynamic" && fail "the program links SQLite"
  grep -q 'NEEDED.*libgtk-x11-2.0' <<<"$dynamic" || fail "the program does not link GTK+"
  readelf -d "$PV_BUILD_PARTSVIEW" | grep -qi 'r.*path' && fail "the build tree's program has a run path"

  # Depends: what the program links (shlibdeps) and the SQLite runtime.
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  local names
  names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
  for package in libsqlite3-0 libc6 libstdc++6 libgtk2.0-0 libglib2.0-0 libcairo2; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package"
  done
  grep -q 'libsqlite3-dev' <<<"$depends" && fail "Depends names the development package"
}

step_checks() {
  local deb
  deb=$(the_deb) || exit 1
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"

  echo "--- lintian"
  # Errors fail the test; warnings are shown.
  lintian --tag-display-limit 0 --fail-on error "$deb" || fail "lintian reports errors"
  # Informational tags too: none of the hardening ones may show.
  lintian --tag-display-limit 0 --display-info "$deb" | grep 'hardening-' &&
    fail "lintian finds the program unhardened"
  echo "--- hardening-check"
  local report
  report=$(hardening-check "$root/usr/bin/partsview")
  echo "$report"
  local property
  for property in "Position Independent Executable: yes" "Stack protected: yes" \
      "Fortify Source functions: yes" "Read-only relocations: yes" "Immediate binding: yes"; do
    grep -qF "$property" <<<"$report" || fail "hardening-check: not \"$property\""
  done
  # Stack clash probes show only in functions whose frame passes a page,
  # and the program has none; control flow marking reaches the program only
  # when every object linked carries it, and the C library's start files do
  # not on every system (Debian 12). Where hardening-check cannot tell,
  # the compiler's own record in the unstripped program must show the flag.
  local producer
  producer=$(readelf --debug-dump=info "$PV_INSTALLED_PARTSVIEW" | grep -m1 'DW_AT_producer')
  for flag in -fstack-clash-protection -fcf-protection; do
    grep -qF -- "$flag" <<<"$producer" || fail "the packaged program was built without $flag"
  done
  grep -qF "Stack clash protection: yes" <<<"$report" ||
    grep -qF "Stack clash protection: unknown, no -fstack-clash-protection instructions found" \
      <<<"$report" || fail "hardening-check: stack clash protection"
  if ! grep -qF "Control flow integrity: yes" <<<"$report"; then
    local start_file
    start_file=$(gcc -print-file-name=Scrt1.o)
    readelf -n "$start_file" | grep -q 'x86 feature: IBT, SHSTK' &&
      fail "hardening-check: no control flow integrity, though $start_file carries the marking"
  fi
  echo "--- desktop-file-validate"
  desktop-file-validate "$root/usr/share/applications/partsview.desktop" || fail "desktop entry"
  echo "--- appstreamcli validate"
  appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml ||
    fail "AppStream metadata"
  echo "--- man"
  local page
  page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/partsview.1.gz" 2>"$root/man.err")
  [ -s "$root/man.err" ] && { cat "$root/man.err"; fail "man warns"; }
  # What the grid shows and where the database is read, as the user meets
  # it; how a column's kind is chosen, and what a value it cannot read
  # shows. A phrase may run over a line and take justifying blanks.
  local flat
  flat=$(tr -s ' \n' '  ' <<<"$page")
  for text in "partsview - show the parts table" "Kivra.sq3" "EXIT STATUS" "217" \
      "OPTIONS" "sqlite3 Kivra.sq3" "FILES" "THE DATABASE FILE" "~/Kivra.sq3" \
      "SQL Error: SQL logic error or missing database." "SQL Error: unable to open database file." \
      "WHAT THE GRID SHOWS" "(MEMO)" "(memo)" "(blob)" "17-5-13" "19.99 shows as 20" \
      "mixed" "upper-cases the letters a to z" "starts with INT: whole number" \
      "contains CLOB or TEXT: long text" "INTEGER_OR_TEXT, INT8 and INTERVAL are whole-number" \
      "DOUBLE PRECISION is a number column" "NVARCHAR(20)" \
      "cannot read as its kind shows as the text stored, from the cell's left edge" \
      "laid out from left to right"; do
    grep -qF -- "$text" <<<"$flat" || fail "manual page lacks \"$text\""
  done

  echo "--- licence"
  # The package's copyright file grants the licence of LICENSE, word for word.
  local copyright=$root/usr/share/doc/partsview/copyright
  grep -qx 'Copyright: 2026 The partsview authors' "$copyright" || fail "copyright holder"
  local granted
  # The text of the stand-alone License paragraph, its continuation lines
  # unfolded (a lone "." is an empty line).
  granted=$(awk 'text { print } /^License: Expat$/ && previous == "" { text = 1 } { previous = $0 }' \
    "$copyright" | sed 's/^ //; s/^\.$//')
  expect_text "licence text in the copyright file" \
    "$(sed -n '/^Permission is hereby granted/,$p' "$here/../../LICENSE")" "$granted"
  grep -qF '<project_license>MIT</project_license>' \
    "$root"/usr/share/metainfo/org.example.partsview.metainfo.xml || fail "metadata licence"
}

# The installed program under a system view of its own: the package's /usr
# files laid over the system's, SQLite's development link removed from it
# (and with `without-link` the package's link too). Runs `run inside MODE`.
step_run() {
  [ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display"; exit 1; }
  local deb
  deb=$(the_deb) || exit 1
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # What the system view needs of the machine: a private mount namespace,
  # an overlay and a whiteout in it.
  mkdir -p "$work/probe/a" "$work/probe/b" "$work/probe/view"
  if ! unshare --mount --propagation private sh -c "mknod '$work/probe/a/x' c 0 0 &&
      mount -t overlay overlay -o lowerdir='$work/probe/a:$work/probe/b' '$work/probe/view'" \
      2>"$work/probe.err"; then
    echo "SKIPPED: no private mount namespace with an overlay here (needs root): $(cat "$work/probe.err")"
    exit 77
  fi
  dpkg-deb -x "$deb" "$work/root"
  for mode in with-link without-link; do
    echo "=== the installed program, $mode"
    unshare --mount --propagation private "$0" inside "$mode" "$work" ||
      fail "the installed program, $mode"
  done
}

# In the private mount namespace: builds the system view, then hands over to
# a private D-Bus session for the accessibility bus.
step_inside() {
  local mode=$1 work=$2
  local hide=$work/hide-$mode
  mkdir -p "$hide/lib/$PV_MULTIARCH" "$hide/lib/partsview"
  # Whiteouts: the overlay shows no file at these names.
  mknod "$hide/lib/$PV_MULTIARCH/libsqlite3.so" c 0 0 || exit 1
  [ "$mode" = without-link ] && { mknod "$hide/lib/partsview/libsqlite3.so" c 0 0 || exit 1; }
  mount -t overlay overlay -o "lowerdir=$hide:$work/root/usr:/usr" /usr || exit 1

  # The view is what it should be: the dev link is gone for every program
  # (so the run path is the only way to "libsqlite3.so"), the runtime
  # library is there, the package's link only with `with-link`.
  [ -e "$dev_link" ] || [ -L "$dev_link" ] && { echo "FAIL: $dev_link still there"; exit 1; }
  [ -e "/usr/lib/$PV_MULTIARCH/libsqlite3.so.0" ] || { echo "FAIL: no SQLite runtime"; exit 1; }
  /usr/bin/python3 -c 'import ctypes; ctypes.CDLL("libsqlite3.so")' 2>/dev/null &&
    { echo "FAIL: libsqlite3.so still loadable without the run path"; exit 1; }
  if [ "$mode" = with-link ]; then
    [ -e /usr/lib/partsview/libsqlite3.so ] || { echo "FAIL: the package's link does not resolve"; exit 1; }
  else
    [ -e /usr/lib/partsview/libsqlite3.so ] && { echo "FAIL: the package's link still there"; exit 1; }
  fi
  dbus-run-session -- "$0" session "$mode" "$work"
}

step_session() {
  local mode=$1 work=$2
  local folder=$work/folder-$mode
  mkdir -p "$folder"
  # The session bus starts the AT-SPI bus on demand.
  local bus_up=0
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >/dev/null 2>&1 && { bus_up=1; break; }
    sleep 0.1
  done
  [ "$bus_up" = 1 ] || { echo "FAIL: the AT-SPI bus did not start"; return 1; }
  cp "$PV_SAMPLE_DATABASE" "$folder/Kivra.sq3"
  (
    cd "$folder" || exit 1
    unset NO_AT_BRIDGE
    export GTK_MODULES=gail:atk-bridge
    exec /usr/bin/partsview
  ) >"$folder/stdout.txt" 2>"$folder/stderr.txt" &
  local program=$!
  /usr/bin/python3 "$here/installed_program.py" "$mode" "$program" "$folder/Kivra.sq3" \
    "$folder/stdout.txt" "$PV_XDOTOOL" "$PV_SEND_CLOSE"
  local status=$?
  # The client closed the window: the program ends with status 0.
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$program" 2>/dev/null && { echo "FAIL: still running after the close request"; status=1; }
  wait "$program"
  local exit_status=$?
  [ "$exit_status" = 0 ] || { echo "FAIL: exit status $exit_status"; status=1; }
  if [ "$mode" = with-link ] && [ -s "$folder/stdout.txt" ]; then
    echo "FAIL: the program reported something"
    status=1
  fi
  if [ "$status" != 0 ]; then
    echo "--- partsview standard output:"
    cat "$folder/stdout.txt"
    echo "--- partsview standard error:"
    cat "$folder/stderr.txt"
  fi
  return "$status"
}

case $step in
  build) step_build ;;
  contents) step_contents ;;
  checks) step_checks ;;
  run) step_run ;;
  inside) step_inside "$2" "$3"; exit $? ;;
  session) step_session "$2" "$3"; exit $? ;;
  *) echo "usage: $0 build|contents|checks|run"; exit 2 ;;
esac
[ "$failures" = 0 ] || exit 1
echo "passed"
