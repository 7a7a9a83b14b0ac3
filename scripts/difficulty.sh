#!/usr/bin/env bash
# Prints the README's difficulty table: the bot plays every level that has a file in
# assets/levels, each on a fresh store with the starting pistol, and the table shows how the
# level ended and the time the bot had left of the level's limit.
# Usage: scripts/difficulty.sh [preset]  (default: release; builds the game first)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j6 --target antler-ridge > /dev/null
game="build/$preset/app/antler-ridge"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One value of the outcome line: "outcome=won level=3 kills=10 coins=300 time_left=227.89 state=..."
field() { tr ' ' '\n' <<< "$2" | sed -n "s/^$1=//p"; }

echo "| level | outcome | kills | time left, s | of the limit, s |"
echo "|---|---|---|---|---|"
for file in assets/levels/level_*.json; do
  name="$(basename "$file" .json)"
  level=$((10#${name#level_}))
  line="$("$game" --headless --level "$level" --autoplay --offline --data-dir "$work/$level" \
            --dump-state "$work/$level.json" 2>/dev/null | grep '^outcome=' | tail -n 1)"
  # The limit is what the countdown had used plus what it had left.
  limit="$(python3 -c 'import json, sys; p = json.load(open(sys.argv[1]))["player"]; print(round(p["timePlayed"] + p["timeLeft"]))' "$work/$level.json")"
  echo "| $level | $(field outcome "$line") | $(field kills "$line") | $(field time_left "$line") | $limit |"
done
