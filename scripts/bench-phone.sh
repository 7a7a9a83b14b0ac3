#!/usr/bin/env bash
# A phone-class budget measured on this machine: everything held to one core (taskset), and
# Mesa's software renderer to two threads (LP_NUM_THREADS=2), as a phone gives a game about one
# fast core and a share of a weak GPU. Prints two Markdown tables for the README: the game logic
# a frame (`bench_gameplay`, level 5 with the bot idle and hunting, RUNS runs, medians) and the
# render laps of scripts/bench-render.sh (levels 0, 5, 11 and 15, RUNS runs a level), with the
# load average at the start and the end (the machine is shared: read the figures with it).
# Usage: scripts/bench-phone.sh [runs]   (default 3; builds the release preset if needed)
#   PHONE_CORE=N            the core to pin to (default: the last one)
#   BENCH_LEVELS="0 5"      other render levels (passed on to bench-render.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-3}"
CORE="${PHONE_CORE:-$(($(nproc) - 1))}"
BENCH=build/release/bench/bench_gameplay
[[ "$RUNS" =~ ^[1-9][0-9]*$ ]] || { echo "bench-phone: runs must be a whole number of 1 or more, not '$RUNS'" >&2; exit 2; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "bench-phone: building the release preset" >&2
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
cmake --preset release >/dev/null
cmake --build --preset release --target antler-ridge bench_gameplay >/dev/null

START_LOAD="$(load)"
echo "load average at the start: $START_LOAD ($(nproc) cores); pinned to core $CORE" >&2
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The logic: one row a benchmark, the median of the runs' times a frame.
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
for ((run = 1; run <= RUNS; ++run)); do
  echo "bench-phone: logic, run $run of $RUNS" >&2
  taskset -c "$CORE" "$BENCH" --benchmark_filter='BM_LevelFrame(WithBot)?/5/' --benchmark_format=csv 2>/dev/null |
    grep '^"BM_' >>"$WORK/logic"
done
echo "| logic a frame, one core | median of $RUNS runs (µs) |"
echo "|---|---|"
for name in BM_LevelFrame/5 BM_LevelFrameWithBot/5; do
  # csv: name,iterations,real_time,cpu_time,time_unit,...
  us=$(grep "^\"$name/" "$WORK/logic" | cut -d, -f3 | median)
  echo "| \`$name\` | $(printf %.1f "$us") |"
done
echo

# The render laps: bench-render.sh's own table, its every process on the same core.
LP_NUM_THREADS=2 taskset -c "$CORE" scripts/bench-render.sh "$RUNS"
echo
echo "bench-phone: one core ($CORE), LP_NUM_THREADS=2; load average $START_LOAD at the start, $(load) at the end."
