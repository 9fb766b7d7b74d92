#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source file of the
# project, tests, benchmarks and fuzz targets included, in a clang build tree
# of its own (preset tidy); then once more over the sources with a portable fallback
# (MABRIN_PORTABLE), so that both branches are checked. Exits non-zero on any
# finding. Several minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/tidy
cmake --preset tidy >/dev/null
# The generated headers (moc, uic) that the window's sources include.
cmake --build "$build" --target mabrinwidgets_autogen >/dev/null
run-clang-tidy -p "$build" -quiet -j"$(nproc)" "$PWD/(app|bench|common|controls|core|fuzz|mainwindow|qtcore|rtl|sheet|tests|widgets)/[^/]*\.cpp$"
mapfile -t portable < <(grep -l '#include "core/ByteBlock.h"' -- */*.cpp)
run-clang-tidy -p "$build" -quiet -j"$(nproc)" -extra-arg=-DMABRIN_PORTABLE=1 "${portable[@]/#/$PWD/}"
