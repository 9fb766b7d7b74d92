#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source file of the
# project, tests, benchmarks and fuzz targets included, in a clang build tree
# of its own (preset tidy); then once more over the sources with a portable fallback
# (MABRIN_PORTABLE), so that both branches are checked. Exits non-zero on any
# finding. Several minutes on two cores. The names in scripts/kept-names.txt
# pass the naming check. With --fix clang-tidy applies what it can fix
# itself (the names, among others) to the sources.
#   scripts/tidy.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/tidy
fix=()
[ "${1:-}" = "--fix" ] && fix=(-fix)
cmake --preset tidy >/dev/null
# The generated headers (moc, uic) that the window's sources include.
cmake --build "$build" --target mabrinwidgets_autogen >/dev/null

# .clang-tidy with one IgnoredRegexp option per kind of kept name added to its
# CheckOptions, the last key of the file.
config=$(cat .clang-tidy
  grep -v '^\s*\(#\|$\)' scripts/kept-names.txt | sort -k1,1 -k2 |
    awk '$1 != kind { if (kind != "") print "^(" names ")$"; kind = $1; names = $2; printf "%s ", kind; next }
         { names = names "|" $2 }
         END { if (kind != "") print "^(" names ")$" }' |
    while read -r kind regexp; do
      printf "  - key: readability-identifier-naming.%sIgnoredRegexp\n    value: '%s'\n" "$kind" "$regexp"
    done)

run-clang-tidy -p "$build" -quiet -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" -config="$config" "${fix[@]}" \
  "$PWD/(app|bench|common|controls|core|fuzz|mainwindow|qtcore|rtl|sheet|tests|widgets)/[^/]*\.cpp$"
mapfile -t portable < <(grep -l '#include "core/ByteBlock.h"' -- */*.cpp)
run-clang-tidy -p "$build" -quiet -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" -config="$config" "${fix[@]}" -extra-arg=-DMABRIN_PORTABLE=1 \
  "${portable[@]/#/$PWD/}"
