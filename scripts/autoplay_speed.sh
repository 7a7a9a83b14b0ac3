#!/usr/bin/env bash
# How much faster than real time the game runs headless: the bot plays every level that has a
# file in assets/levels to its outcome, one level after another, and for each the script prints
# the game time (frames stepped x 1/60 s, the time a person would have played), the wall time
# the run took (start-up and scene loads included) and their ratio, then the same over all
# levels. The processor time the run used is printed beside it: on a shared machine the wall
# time also counts the waits for a core.
# Usage: scripts/autoplay_speed.sh [preset]  (default: release; builds the game first)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j6 --target antler-ridge > /dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "build/$preset/app/antler-ridge" "$work" assets/levels/level_*.json <<'PY'
import os, re, resource, subprocess, sys, time

game, work, files = sys.argv[1], sys.argv[2], sys.argv[3:]
print(f"{'level':<6} {'outcome':<8} {'game, s':>9} {'wall, s':>9} {'ratio':>7} {'cpu, s':>8} {'ratio':>7}")
totals = [0.0, 0.0, 0.0]
for path in files:
    level = int(re.search(r"level_(\d+)\.json$", path).group(1))
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    out = subprocess.run([game, "--headless", "--level", str(level), "--autoplay", "--offline",
                          "--data-dir", os.path.join(work, str(level))],
                         capture_output=True, text=True).stdout
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    frames = int(re.findall(r"^summary: frames=(\d+)", out, re.M)[-1])
    outcome = (re.findall(r"^outcome=(\w+)", out, re.M) or ["?"])[-1]
    played = frames / 60
    totals = [totals[0] + played, totals[1] + wall, totals[2] + cpu]
    print(f"{level:<6} {outcome:<8} {played:9.2f} {wall:9.3f} {played / wall:6.1f}x {cpu:8.3f} {played / cpu:6.1f}x")
played, wall, cpu = totals
print(f"{'all':<6} {'':<8} {played:9.2f} {wall:9.3f} {played / wall:6.1f}x {cpu:8.3f} {played / cpu:6.1f}x")
PY
