#!/usr/bin/env bash
# The Debian package as a user gets it. Steps (CTest runs each as a test):
#   build     the source package of the tree PV_SOURCE_DIR, then with
#             reprotest its binary packages twice, the second time in
#             another folder, at another time, in another locale and umask
#             (without the packages' own tests: the suite runs here); the
#             first build's packages are kept in PV_PACKAGE_DIR
#   rebuild   reprotest's verdict: the two builds made the same bytes
#   contents  the file list, the private SQLite link, the program's run
#             path, its Depends, the debug symbols
#   checks    lintian on the source package, its .changes and the
#             packages; hardening, desktop-file-validate, appstreamcli, man
#   run       the packages installed on this machine and run by their
#             autopkgtest (debian/tests), as root
# Settings come from the environment (tests/package/CMakeLists.txt).
# Exit status: 0 passed, 1 failed, 77 skipped (not root).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
step=$1
out=$PV_PACKAGE_DIR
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

# The one file of PV_PACKAGE_DIR matching the pattern.
the_file() {
  local files=($out/$1)
  [ ${#files[@]} = 1 ] && [ -f "${files[0]}" ] || { echo "FAIL: not one $1 in $out" >&2; exit 1; }
  echo "${files[0]}"
}
the_deb() { the_file 'partsview_*.deb'; }

step_build() {
  rm -rf "$out"
  mkdir -p "$out/export"
  # The source package from the tree as dpkg-source takes it (leaving out
  # what debian/source/options names), unpacked again and built with
  # dpkg-buildpackage as a distribution builds it.
  (cd "$out/export" && dpkg-source -b "$PV_SOURCE_DIR" >"$out/source.log" 2>&1) &&
    dpkg-source -x "$out"/export/*.dsc "$out/source" >>"$out/source.log" 2>&1 &&
    (cd "$out/source" && dpkg-buildpackage -S -us -uc >>"$out/source.log" 2>&1) ||
    { cat "$out/source.log"; exit 1; }
  local dsc
  dsc=$(the_file '*.dsc') || exit 1
  # Twice, and the second time with varied build path, time, locale,
  # umask, environment, home, time zone, search path, kernel version and
  # address layout. The packages' own tests are left out (nocheck).
  local jobs
  jobs=$(nproc)
  # A compiler cache would hand the second build the first one's objects.
  unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
  reprotest --min-cpus "$jobs" --no-diffoscope \
    --vary=-all,+build_path,+time,+locales,+umask,+environment,+home,+timezone,+exec_path,+kernel,+aslr \
    --auto-preset-expr "_.str_replace.build_command('dpkg-buildpackage', 'DEB_BUILD_OPTIONS=\"nocheck parallel=$jobs\" dpkg-buildpackage -Pnocheck')" \
    --store-dir "$out/reprotest" "$dsc" -- null >"$out/reprotest.log" 2>&1
  echo $? >"$out/reprotest.status"
  tail -5 "$out/reprotest.log"
  cp "$out"/reprotest/control/source-root/*.deb "$out/" 2>/dev/null ||
    { echo "FAIL: no packages from the first build"; tail -100 "$out/reprotest.log"; exit 1; }
  ls "$out"
  local deb arch version
  deb=$(the_deb) || exit 1
  arch=$(dpkg --print-architecture)
  version=$(dpkg-deb -f "$deb" Version)
  expect_text "file names" "partsview-dbgsym_${version}_${arch}.deb
partsview_${version}_${arch}.deb" "$(cd "$out" && ls ./*.deb | sed 's|^\./||')"
}

step_rebuild() {
  local status
  status=$(cat "$out/reprotest.status")
  if [ "$status" = 0 ]; then
    grep -A5 '^No differences' "$out/reprotest.log"
    return
  fi
  fail "reprotest: status $status"
  tail -150 "$out/reprotest.log"
  # The differing packages' members, where both builds got that far.
  local deb
  for deb in "$out"/reprotest/control/source-root/*.deb; do
    local other=$out/reprotest/experiment-1/source-root/$(basename "$deb")
    [ -f "$other" ] && ! cmp -s "$deb" "$other" && command -v diffoscope >/dev/null &&
      diffoscope --text - "$deb" "$other" | head -100
  done
}

step_contents() {
  local deb
  deb=$(the_deb) || exit 1
  # Every file and link, nothing outside the package's own names.
  local expected="./usr/bin/partsview
./usr/lib/partsview/libsqlite3.so -> ../$PV_MULTIARCH/libsqlite3.so.0
./usr/share/applications/partsview.desktop
./usr/share/doc/partsview/changelog.gz
./usr/share/doc/partsview/copyright
./usr/share/doc/partsview/examples/parts.sql"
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

  # The debug symbols: the program's, found by its build ID.
  local dbgsym build_id
  dbgsym=$(the_file 'partsview-dbgsym_*.deb') || exit 1
  build_id=$(readelf -n "$root/usr/bin/partsview" | awk '/Build ID:/ { print $3 }')
  expect_text "debug symbols" "./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" \
    "$(dpkg-deb -c "$dbgsym" | grep '\.debug$' | awk '{ print $6 }')"
}

step_checks() {
  local deb
  deb=$(the_deb) || exit 1
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"

  echo "--- lintian"
  # The source package, its .changes and the packages: no error, no
  # warning; informational tags only where an override says why.
  lintian --tag-display-limit 0 --display-info --fail-on error,warning \
    "$(the_file '*.dsc')" "$(the_file '*_source.changes')" "$out"/*.deb >"$root/lintian.txt" 2>&1 ||
    fail "lintian reports errors or warnings"
  grep -v 'running with root privileges' "$root/lintian.txt"
  grep -q '^I: ' "$root/lintian.txt" && fail "lintian shows informational tags without an override"
  echo "--- link line"
  # The installed program's link (the build's log, make's verbose lines):
  # immediate binding asked for once, by dpkg-buildflags' LDFLAGS.
  local link
  link=$(grep -m1 -- '-o installed/partsview ' "$out/reprotest.log")
  if [ -z "$link" ]; then
    fail "no link line of the installed program in the build's log"
  else
    local times
    times=$(grep -o -- '-z,now' <<<"$link" | wc -l)
    [ "$times" = 1 ] || fail "-Wl,-z,now $times times on the installed program's link line"
  fi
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
  # the compiler's own record, in the package's debug symbols, must show
  # the flag.
  dpkg-deb -x "$(the_file 'partsview-dbgsym_*.deb')" "$root/dbgsym"
  local producer
  # (readelf misses the interpreter of a file that holds only debug data.)
  producer=$(readelf --debug-dump=info "$root"/dbgsym/usr/lib/debug/.build-id/*/*.debug 2>/dev/null |
    grep -m1 'DW_AT_producer')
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
      "not guessed to be Unix or Julian times" "instead of a check box" \
      "Each of these numbers must be written with exactly those digits" \
      "Blanks before or after the whole value do not count." \
      "takes its kind from its value in the first row" \
      "an empty text show as an empty cell, and nothing else does" \
      "shows as (blob) in every column" "so 12, a zero byte and 3 in an INTEGER column shows 12" \
      "shows Access violation." "the dynamic loader's reason for each" \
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

# The packages installed on this machine and run by their autopkgtest;
# removed again unless they were installed before.
step_run() {
  [ "$(id -u)" = 0 ] || { echo "SKIPPED: installing the packages needs root"; exit 77; }
  local installed_before=0
  dpkg-query -W -f='${Status}' partsview 2>/dev/null | grep -q "install ok installed" &&
    installed_before=1
  # As an archive runs it, with no -dbgsym package to be had: the program's
  # package alone, and the debug symbols' test skipped with its reason, not
  # failed (autopkgtest's status 8: the one test asked for was skipped).
  # Debug symbols left installed by an earlier build would be taken
  # instead, so they go first; the run with both packages installs them.
  dpkg-query -W -f='${Status}' partsview-dbgsym 2>/dev/null | grep -q "install ok installed" &&
    dpkg --purge partsview-dbgsym >/dev/null
  local alone
  alone=$(autopkgtest --test-name debug-symbols "$(the_deb)" "$out/source" -- null 2>&1)
  local status=$?
  grep '^debug-symbols ' <<<"$alone"
  [ "$status" = 8 ] && grep -q '^debug-symbols *SKIP .*skip-not-installable' <<<"$alone" ||
    fail "autopkgtest with the program's package alone: status $status, not the debug symbols' test skipped"
  autopkgtest "$(the_deb)" "$(the_file 'partsview-dbgsym_*.deb')" "$out/source" -- null
  status=$?
  [ "$installed_before" = 1 ] || dpkg --purge partsview-dbgsym partsview >/dev/null
  # 2: at least one test skipped (no mount namespace for the view without
  # SQLite's development link).
  case $status in
    0) ;;
    2) echo "SKIPPED: a test of the installed program"; exit 77 ;;
    *) fail "autopkgtest: status $status" ;;
  esac
}

case $step in
  build) step_build ;;
  rebuild) step_rebuild ;;
  contents) step_contents ;;
  checks) step_checks ;;
  run) step_run ;;
  *) echo "usage: $0 build|rebuild|contents|checks|run"; exit 2 ;;
esac
[ "$failures" = 0 ] || exit 1
echo "passed"
