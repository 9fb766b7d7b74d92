#!/usr/bin/env bash
# Configures and builds one preset of CMakePresets.json (default asan, the
# test build in build/test) without running anything. Further arguments go to
# `cmake --build`, e.g. --target test_core. Builds on every core unless
# CMAKE_BUILD_PARALLEL_LEVEL says how many jobs.
#   scripts/build.sh [PRESET] [BUILD-ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-asan}
shift || true
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" "$@"
