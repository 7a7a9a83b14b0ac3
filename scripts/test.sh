#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [preset [ctest options...]]
# (default: debug; CI passes ctest options to leave some tests out of a slow preset)
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${1:-debug}"
shift || true
bash scripts/setup.sh
JOBS="$(nproc)"
cmake --preset "$PRESET"
cmake --build --preset "$PRESET" -j "$JOBS"
ctest --preset "$PRESET" -j "$JOBS" "$@"
