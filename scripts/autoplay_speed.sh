#!/usr/bin/env bash
# How much faster than real time the game runs headless: the bot plays every level that has a
# file in assets/levels to its outcome, one level after another on one core, and for each the
# script prints the game time (frames stepped x 1/60 s, the time a person would have played),
# the wall time the run took and their ratio, then the same over all levels.
# Usage: scripts/autoplay_speed.sh [preset]  (default: release; builds the game first)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j6 --target antler-ridge > /dev/null
game="build/$preset/app/antler-ridge"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One core: the figure is what a single thread of the game achieves.
pin=()
if command -v taskset > /dev/null; then pin=(taskset -c "$(taskset -cp $$ | sed 's/.*: //; s/[,-].*//')"); fi

now() { date +%s.%N; }
total_game=0
total_wall=0
printf '%-6s %-8s %10s %10s %8s\n' level outcome "game, s" "wall, s" ratio
for file in assets/levels/level_*.json; do
  name="$(basename "$file" .json)"
  level=$((10#${name#level_}))
  start="$(now)"
  out="$("${pin[@]}" "$game" --headless --level "$level" --autoplay --offline --data-dir "$work/$level" 2>/dev/null)"
  end="$(now)"
  frames="$(sed -n 's/^summary: frames=\([0-9]*\).*/\1/p' <<< "$out" | tail -n 1)"
  outcome="$(sed -n 's/^outcome=\([a-z]*\).*/\1/p' <<< "$out" | tail -n 1)"
  read -r game_s wall_s ratio < <(python3 -c 'import sys; f, a, b = map(float, sys.argv[1:]); g, w = f / 60, b - a; print(f"{g:.2f} {w:.3f} {g / w:.1f}")' "$frames" "$start" "$end")
  printf '%-6s %-8s %10s %10s %7sx\n' "$level" "$outcome" "$game_s" "$wall_s" "$ratio"
  total_game="$(python3 -c "print($total_game + $game_s)")"
  total_wall="$(python3 -c "print($total_wall + $wall_s)")"
done
python3 -c "import sys; g, w = float(sys.argv[1]), float(sys.argv[2]); print(f'all    {\"\":8} {g:10.2f} {w:10.3f} {g / w:7.1f}x')" "$total_game" "$total_wall"
