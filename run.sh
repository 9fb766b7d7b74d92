#!/usr/bin/env bash
# Installs what is missing, builds a Release (preset release) and starts
# Mabrin Keisan.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh release
exec build/release/MabrinCalc "$@"
