#!/usr/bin/env bash
# Builds a Release (preset package) with Debian's hardening flags in BUILD
# (default build/package) and makes the Debian package there; prints its path on
# standard output, for example: sudo apt-get install "$(scripts/package.sh)"
# Needs what scripts/install-deps.sh installs (dpkg-dev and file for the
# library dependencies).
#   scripts/package.sh [BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/package}")

for tool in dpkg-buildflags dpkg-parsechangelog dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null ||
    { echo "$tool not found: run scripts/install-deps.sh first" >&2; exit 1; }
done

# The flags Debian builds its own packages with, all its hardening on:
# fortified functions, stack protector, position-independent code,
# read-only relocations bound at start, and the source path mapped out of
# the binary (dpkg-buildflags maps the directory it runs in). No debug
# information: the package ships the program stripped, and without it a
# compiler cache can reuse objects across build trees.
cd "$root"
# Every build of the same sources gives the same bytes: the times written
# into the package (its members, the resources) are those of the newest
# changelog entry unless SOURCE_DATE_EPOCH says otherwise.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l docs/changelog -S Timestamp)}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
mkdir -p "$build"
# Progress goes to standard error: standard output is the package's path.
cmake --preset package -B "$build" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2
cd "$build"
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' cpack.log
