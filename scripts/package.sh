#!/usr/bin/env bash
# Builds the Debian package partsview_<version>_<arch>.deb in the top folder,
# from the normal build (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target partsview_installed package_documents
rm -f build/package/partsview_*.deb
cpack --config build/CPackConfig.cmake -B build/package >/dev/null
mv build/package/partsview_*.deb .
ls partsview_*.deb
