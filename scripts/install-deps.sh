#!/usr/bin/env bash
# Installs what building, running and testing need, when it is missing,
# and the packages named on the command line (scripts/fuzz.sh adds clang).
set -euo pipefail
# CI installs everything once at the start of its run (.ci/run); the
# scripts it calls then find nothing to do.
[ "${PARTSVIEW_DEPS_INSTALLED:-0}" = 1 ] && exit 0
packages=(
  "$@"
  g++ cmake make pkg-config clang-format
  libgtest-dev
  libsqlite3-dev sqlite3
  locales
  libgtk2.0-dev
  xvfb xauth xdotool x11-utils imagemagick xsettingsd
  dbus dbus-x11 at-spi2-core libatk-adaptor libgail-common python3-pyatspi orca
  dpkg-dev devscripts file lintian desktop-file-utils appstream man-db
)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
# The right-to-left locales the grid is drawn under by the tests (which make
# their own in a temporary folder where these cannot be made).
for locale in he_IL ar_EG; do
  locale -a 2>/dev/null | grep -qix "$locale.utf-\?8" && continue
  echo "Making the locale $locale.UTF-8"
  $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8" ||
    echo "Could not make $locale.UTF-8; the tests that need it make their own"
done
