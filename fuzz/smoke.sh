#!/usr/bin/env bash
# Builds the fuzz targets with clang (preset fuzz) in BUILD and runs each one for SECONDS
# on a scratch corpus seeded from fuzz/corpus/<name>/. Exits 77 (skipped)
# when clang++ or its libFuzzer runtime is missing.
#   fuzz/smoke.sh BUILD [SECONDS]
set -euo pipefail
build=$(realpath -m "$1")
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)

if ! command -v clang++ >/dev/null ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  echo "clang++ with libFuzzer not found: fuzz targets not run"
  exit 77
fi

(cd "$root" && cmake --preset fuzz -B "$build") >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target fuzz_targets -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

status=0
ran=0
# Every target in fuzz/ runs; one that was not built fails the run.
for source in "$root"/fuzz/fuzz_*.cpp; do
  [ -f "$source" ] || continue
  name=${source##*/fuzz_}
  name=${name%.cpp}
  exe="$build/fuzz/fuzz_$name"
  if [ ! -x "$exe" ]; then
    echo "fuzz_$name FAILED: not built"
    status=1
    continue
  fi
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus" "$build/fuzz-artifacts"
  log="$build/fuzz-$name.log"
  ran=$((ran + 1))
  if "$exe" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$build/fuzz-artifacts/$name-" "$corpus" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz_$name: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${seconds}s, no failure"
  else
    echo "fuzz_$name FAILED:"
    tail -n 60 "$log"
    status=1
  fi
done
if [ "$ran" -eq 0 ]; then
  echo "no fuzz target ran"
  exit 1
fi
exit $status
