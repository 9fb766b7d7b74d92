#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and the address
# and undefined-behaviour sanitizers, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DMABRIN_WERROR=ON -DMABRIN_SANITIZE=ON
cmake --build build/test -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure
# The core built for Windows and tested under Wine: minutes, so when asked.
if [ "${MABRIN_WINDOWS_CORE:-0}" = 1 ]; then
  scripts/windows-core.sh
fi
