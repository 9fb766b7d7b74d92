#!/usr/bin/env bash
# Builds a Release with Debian's hardening flags in BUILD (default
# build/package) and makes the Debian package there; prints its path.
# Needs what scripts/install-deps.sh installs (dpkg-dev and file for the
# library dependencies).
#   scripts/package.sh [BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/package}")

for tool in dpkg-buildflags dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null ||
    { echo "$tool not found: run scripts/install-deps.sh first" >&2; exit 1; }
done

# The flags Debian builds its own packages with, all its hardening on:
# fortified functions, stack protector, position-independent code,
# read-only relocations bound at start, and the source path mapped out of
# the binary (dpkg-buildflags maps the directory it runs in).
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMABRIN_TESTS=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)"
cd "$build"
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' cpack.log
