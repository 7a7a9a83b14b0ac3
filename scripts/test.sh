#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [preset]  (default: debug)
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${1:-debug}"
bash scripts/setup.sh
JOBS="$(nproc)"
cmake --preset "$PRESET"
cmake --build --preset "$PRESET" -j "$JOBS"
ctest --preset "$PRESET" -j "$JOBS"
