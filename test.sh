#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and the address
# and undefined-behaviour sanitizers (preset asan), and runs every test
# headless, several at a time; the tests that cannot share the machine run
# alone. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the jobs
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh asan
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
ctest --preset all
