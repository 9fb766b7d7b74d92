#!/usr/bin/env bash
# The window-free core built for 64-bit Windows and its tests run under Wine:
# installs MinGW-w64 and Wine when they are missing, cross-builds GoogleTest
# from Debian's sources and the core (MABRIN_WINDOW=OFF) in build/windows,
# runs test_core.exe and ends with one line: passed, skipped and failed.
#   scripts/windows-core.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/windows
jobs=${MABRIN_JOBS:-2}

packages=(cmake g++-mingw-w64-x86-64-posix wine wine64 googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

toolchain=$root/cmake/mingw-w64.cmake
gtest=$build/gtest
if [ ! -f "$gtest/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$build/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF
  cmake --build "$build/googletest" -j"$jobs"
  cmake --install "$build/googletest"
fi

cmake -S . -B "$build/core" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Debug \
  -DMABRIN_WINDOW=OFF -DMABRIN_WERROR=ON -DCMAKE_FIND_ROOT_PATH="$gtest"
cmake --build "$build/core" -j"$jobs" --target test_core

# A Wine of its own in the build folder, quiet but for the tests.
export WINEPREFIX=$build/wine WINEDEBUG=-all
results=$build/test_core.xml
rm -f "$results"
status=0
wine "$build/core/tests/test_core.exe" --gtest_brief=1 --gtest_output="xml:$(winepath -w "$results")" || status=$?
wineserver -k 2>/dev/null || true
if [ ! -f "$results" ]; then
  echo "windows-core: FAIL (test_core.exe ended with $status and wrote no results)"
  exit 1
fi
# gtest's totals, and the tests skipped here (their reasons are printed above).
totals=$(grep -o -m1 '<testsuites tests="[0-9]*" failures="[0-9]*"' "$results")
tests=$(echo "$totals" | sed 's/.*tests="\([0-9]*\)".*/\1/')
failures=$(echo "$totals" | sed 's/.*failures="\([0-9]*\)".*/\1/')
skipped=$(grep -c '<skipped' "$results" || true)
passed=$((tests - failures - skipped))
sed -n 's/.*<testcase name="\([^"]*\)".*result="skipped".*classname="\([^"]*\)".*/skipped on Windows: \2.\1/p' "$results"
if [ "$status" -eq 0 ] && [ "$failures" -eq 0 ]; then
  echo "windows-core: PASS ($passed passed, $skipped skipped, 0 failed under Wine)"
else
  echo "windows-core: FAIL ($passed passed, $skipped skipped, $failures failed under Wine)"
  exit 1
fi
