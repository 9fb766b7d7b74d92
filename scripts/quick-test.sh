#!/usr/bin/env bash
# The quick loop: builds the test build (preset asan) and runs every test but
# the fuzz run and the package, several at a time; the tests that cannot share
# the machine run alone. Further arguments go to ctest, e.g. -L core or
# -R 'test_core\.Cp'. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set
# the jobs (default: every core).
#   scripts/quick-test.sh [CTEST-ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh asan
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
ctest --preset quick "$@"
