#!/usr/bin/env bash
# The level's lap in the browser at each quality step: `--bench-render` through the page
# (`?level=N&bench-render&quality=Q`) in headless Chromium with SwiftShader at 1280×720, RUNS runs
# a step; prints a Markdown table of the medians over the runs of each lap's median, p95 and worst
# frame, both as the browser paced the frames and as the game's own work in a frame.
# Usage: scripts/web-bench.sh [runs] [level]   (default 3, 5; needs scripts/web.sh's build/web)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/index.html ] || { echo "web-bench: no build/web/index.html: run scripts/web.sh first" >&2; exit 1; }
bash scripts/setup.sh web
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)" >&2
node bench/web/lap.mjs "${1:-3}" "${2:-5}" low medium high
