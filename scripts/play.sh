#!/usr/bin/env bash
# Builds the game and starts it: a window where there is a display, the headless autoplay
# demo where there is none. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target antler-ridge
exec build/release/app/antler-ridge "$@"
