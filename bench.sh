#!/usr/bin/env bash
# Installs what is missing, builds a Release with the benchmarks and runs
# them: the breakdown and the imports inside one process, the window's
# handlers on a full list offscreen, the 一覧表 on a full list, the code page
# conversion of a large clipboard text, the 金種表 of a full list written as a
# PDF, a 1000-row payroll sheet read whole and read into its preview (Google
# Benchmark; arguments go to each, e.g. --benchmark_filter=Breakdown), then a
# whole process importing a big file, and a whole process reading a big
# payroll sheet, each against `wc -l` on the same file, the command line
# printing the counts of a 1000-row payroll sheet against a bare
# QCoreApplication, and the start-up of the program on Xvfb against the fair
# floor and a bare Qt window. The benchmarks make their files in the temporary
# folder and remove them. The build is the preset bench (build/bench).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh bench --target bench_core bench_window bench_list_table bench_cp932 bench_sheet bench_sheet_reader \
  bench_sheet_preview bench_import_process bench_sheet_process bench_commandline_process bench_startup
build/bench/bench/bench_core "$@"
build/bench/bench/bench_window "$@"
build/bench/bench/bench_list_table "$@"
build/bench/bench/bench_cp932 "$@"
build/bench/bench/bench_sheet "$@"
build/bench/bench/bench_sheet_reader "$@"
build/bench/bench/bench_sheet_preview "$@"
build/bench/bench/bench_import_process
build/bench/bench/bench_sheet_process
build/bench/bench/bench_commandline_process
build/bench/bench/bench_startup
