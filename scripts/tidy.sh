#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source file of the
# project, tests, benchmarks and fuzz targets included, in a clang build tree
# of its own. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/tidy
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DMABRIN_BENCH=ON -DMABRIN_FUZZ=ON >/dev/null
# The generated headers (moc, uic) that the window's sources include.
cmake --build "$build" --target mabrincalc_autogen >/dev/null
run-clang-tidy -p "$build" -quiet -j"$(nproc)" "$PWD/(app|bench|common|controls|fuzz|mainwindow|rtl|tests)/[^/]*\.cpp$"
