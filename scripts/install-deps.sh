#!/usr/bin/env bash
# Installs what building, running and testing need, when it is missing:
# the build dependencies debian/control names (the tests' among them), the
# tools only the test scripts use, and the packages named on the command
# line (scripts/fuzz.sh adds clang).
set -euo pipefail
cd "$(dirname "$0")/.."
# CI installs everything once at the start of its run (.ci/run); the
# scripts it calls then find nothing to do.
[ "${PARTSVIEW_DEPS_INSTALLED:-0}" = 1 ] && exit 0
# The tools of scripts/test.sh and of the package's tests: the formatting
# check, building and checking the Debian package, rebuilding it with
# reprotest, its autopkgtest; the X protocol logger of bench/x_traffic.py;
# coverage (scripts/coverage.sh); and the compositor of the manual check
# under Wayland (scripts/wayland-check.sh).
packages=(
  "$@"
  clang-format
  build-essential lintian devscripts desktop-file-utils appstream man-db
  reprotest faketime autopkgtest
  xtrace gcovr weston xwayland
)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=0
apt_install() {
  [ "$updated" = 1 ] || { $sudo apt-get update -qq; updated=1; }
  $sudo apt-get install -y -qq --no-install-recommends "$@" </dev/null
}
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi
# What debian/control's Build-Depends name, when not all are there.
if ! dpkg-checkbuilddeps debian/control 2>/dev/null; then
  echo "Installing the build dependencies of debian/control"
  [ "$updated" = 1 ] || { $sudo apt-get update -qq; updated=1; }
  $sudo apt-get build-dep -y -qq --no-install-recommends ./ </dev/null
fi
# The right-to-left locales the grid is drawn under by the tests (which make
# their own in a temporary folder where these cannot be made).
for locale in he_IL ar_EG; do
  locale -a 2>/dev/null | grep -qix "$locale.utf-\?8" && continue
  echo "Making the locale $locale.UTF-8"
  $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8" ||
    echo "Could not make $locale.UTF-8; the tests that need it make their own"
done
