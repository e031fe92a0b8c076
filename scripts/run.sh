#!/usr/bin/env bash
# Builds partsview and starts it in demo/, next to a sample parts database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target partsview demo_database
mkdir -p demo
cp build/demo/Kivra.sq3 demo/Kivra.sq3
cd demo
exec ../build/app/partsview "$@"
