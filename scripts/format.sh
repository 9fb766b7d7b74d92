#!/usr/bin/env bash
# Formats every C++ source and header git tracks with the style in
# .clang-format, in place. With --check nothing is written: the files that
# would change are listed and the script fails when there is any.
#   scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  status=0
  for file in "${files[@]}"; do
    if ! clang-format --style=file "$file" | cmp -s "$file" -; then
      echo "$file"
      status=1
    fi
  done
  exit $status
fi
clang-format --style=file -i "${files[@]}"
