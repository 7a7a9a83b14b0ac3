#!/usr/bin/env bash
# Builds the game and starts it: a window where there is a display, the headless autoplay
# demo where there is none. Extra arguments go to the game. The configure step's report is kept
# in build/release/configure.log and shown only when it fails; the build shows Ninja's status.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mkdir -p build/release
if ! cmake --preset release >build/release/configure.log 2>&1; then
  cat build/release/configure.log
  exit 1
fi
cmake --build --preset release -j "$(nproc)" --target antler-ridge
exec build/release/app/antler-ridge "$@"
