#!/usr/bin/env bash
# Installs what is missing, builds a Release and starts Mabrin Keisan.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DMABRIN_TESTS=OFF
cmake --build build/release -j"$(nproc)"
exec build/release/MabrinCalc "$@"
