#!/usr/bin/env bash
# Prints the README's difficulty table: the bot at a person's pace plays every level that has a
# file in assets/levels on seeds 1..5, with automatic firing on and with it off, each run on a
# fresh store with the starting pistol; the instant bot plays each level once beside it. The
# table shows the outcome per seed (W won, L lost), the median time left of the level's limit,
# the shots, the hits by body part, and how long the whole table took.
# Usage: scripts/difficulty.sh [preset] [seeds]  (default: release, 5; builds the game first)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
seeds="${2:-5}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target antler-ridge > /dev/null
game="build/$preset/app/antler-ridge"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
SECONDS=0

# One run: level, bot, firing ("auto" or "manual"), seed. Its state dump is what the table reads.
run() {
  local level="$1" bot="$2" firing="$3" seed="$4" name="$1-$2-$3-$4" flags=()
  [ "$firing" = manual ] && flags+=(--manual-fire)
  "$GAME" --headless --level "$level" --autoplay="$bot" --seed "$seed" --offline "${flags[@]}" \
    --data-dir "$WORK/$name" --dump-state "$WORK/$name.json" > "$WORK/$name.out" 2>&1 || true
}
export -f run
export GAME="$game" WORK="$work"

levels=()
for file in assets/levels/level_*.json; do
  name="$(basename "$file" .json)"
  levels+=("$((10#${name#level_}))")
done
{
  for level in "${levels[@]}"; do
    echo "$level hunt auto 1"
    for seed in $(seq 1 "$seeds"); do
      echo "$level human auto $seed"
      echo "$level human manual $seed"
    done
  done
} | xargs -P "$(nproc)" -L 1 bash -c 'run "$@"' _

python3 - "$work" "$seeds" "${levels[@]}" <<'PY'
import json, statistics, sys
work, seeds, levels = sys.argv[1], int(sys.argv[2]), [int(l) for l in sys.argv[3:]]
ZONES = ["Head", "Neck", "Vitals", "Body", "Legs"]

def run(level, bot, firing, seed):
    try:
        state = json.load(open(f"{work}/{level}-{bot}-{firing}-{seed}.json"))
    except (OSError, ValueError):
        return None
    return state

def left(state):
    p = state["player"]
    return 100 * p["timeLeft"] / (p["timeLeft"] + p["timePlayed"]) if state["outcome"] == "won" else 0

def cells(level, firing):
    runs = [run(level, "human", firing, s) for s in range(1, seeds + 1)]
    marks = "".join("W" if r and r["outcome"] == "won" else "L" for r in runs)
    done = [r for r in runs if r]
    median = statistics.median(left(r) for r in done) if done else 0
    shots = sum(r["player"]["shooting"]["shots"] for r in done)
    zones = [sum(r["player"]["shooting"]["zones"][z] for r in done) for z in ZONES]
    return marks, median, shots, zones

print("| level | limit, s | instant bot | auto fire: per seed | time left | shots | hits head/neck/vitals/body/legs"
      " | by hand: per seed | time left | shots | hits head/neck/vitals/body/legs |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for level in levels:
    instant = run(level, "hunt", "auto", 1)
    limit = round(instant["player"]["timeLeft"] + instant["player"]["timePlayed"]) if instant else 0
    row = [str(level), str(limit), f"{instant['outcome']} {left(instant):.0f} %" if instant else "?"]
    for firing in ("auto", "manual"):
        marks, median, shots, zones = cells(level, firing)
        row += [marks, f"{median:.0f} %", str(shots), "/".join(map(str, zones))]
    print("| " + " | ".join(row) + " |")
PY
echo
echo "wall time: ${SECONDS} s for $(( ${#levels[@]} * (1 + 2 * seeds) )) runs on $(nproc) cores"
