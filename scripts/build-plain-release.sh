#!/usr/bin/env bash
# The build a packager runs: `-DCMAKE_BUILD_TYPE=Release` (-O3) with no preset, held to no
# warnings; the game and its baker only, no tests or benchmarks (about 4 minutes on 2 cores).
# Usage: scripts/build-plain-release.sh [build dir]  (default: build/plain-release)
set -euo pipefail
cd "$(dirname "$0")/.."
DIR="${1:-build/plain-release}"
cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DANTLER_BUILD_TESTS=OFF -DANTLER_BUILD_BENCH=OFF
cmake --build "$DIR" -j "$(nproc)"
