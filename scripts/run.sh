#!/usr/bin/env bash
# Installs what is missing, builds KURSWERK and starts it on the bundled map
# (the build writes the map into the MAP directory beside the executable).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"
exec build/release/src/shell/kurswerk "$@"
