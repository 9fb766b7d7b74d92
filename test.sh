#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and the address
# and undefined-behaviour sanitizers, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DMABRIN_WERROR=ON -DMABRIN_SANITIZE=ON
cmake --build build/test -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure
