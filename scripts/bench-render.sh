#!/usr/bin/env bash
# The frame budget's table: `--bench-render` on levels 0, 5, 11 and 15 at 1280×720 (a lap of the
# camera round each level's clearing), RUNS runs each with everything on, and as many with the
# sun's shadows and the grass off where the game has those switches; medians of the runs,
# printed as a Markdown table ready for the README, with the machine's load average at the start
# and at the end (a busy machine makes every figure worse: measure on a quiet one).
# Usage: scripts/bench-render.sh [runs]   (default 3; builds the release preset if needed)
#   BENCH_DISPLAY=offscreen  draw with SDL's offscreen driver instead of a virtual X display
#   BENCH_LEVELS="0 5"       other levels
#   BENCH_QUALITY=low        another quality step (default high: "everything on" is High's
#                            look; the game would start a CPU rasteriser such as llvmpipe at Low)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-3}"
LEVELS="${BENCH_LEVELS:-0 5 11 15}"
QUALITY="${BENCH_QUALITY:-high}"
APP=build/release/app/antler-ridge
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

[[ "$RUNS" =~ ^[1-9][0-9]*$ ]] || { echo "bench-render: runs must be a whole number of 1 or more, not '$RUNS'" >&2; exit 2; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
START_LOAD="$(load)"
echo "load average at the start: $START_LOAD ($(nproc) cores); quality $QUALITY" >&2
if [[ ! -x "$APP" ]] || ! cmake --build --preset release --target antler-ridge >/dev/null 2>&1; then
  echo "bench-render: building the release preset" >&2
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
  cmake --preset release >/dev/null
  cmake --build --preset release --target antler-ridge
fi

# The switches that turn the sun's shadows and the grass off, where this build has them.
OFF_FLAGS=()
HELP="$("$APP" --help 2>&1 || true)"
for flag in --no-shadows --no-grass; do
  if grep -q -- "$flag" <<<"$HELP"; then OFF_FLAGS+=("$flag"); else echo "bench-render: this build has no $flag" >&2; fi
done
[[ ${#OFF_FLAGS[@]} -gt 0 ]] || echo "bench-render: no shadows or grass to switch off: the last two columns are left out" >&2

# One lap; prints "median-fps worst-ms draw-calls".
lap() {
  local level=$1; shift
  local data="$WORK/data-$level-$RANDOM" out
  if [[ "${BENCH_DISPLAY:-xvfb}" == offscreen ]]; then
    out="$(SDL_VIDEODRIVER=offscreen "$APP" --bench-render --level "$level" --quality "$QUALITY" --data-dir "$data" "$@" 2>&1)"
  else
    out="$(xvfb-run -a -s "-screen 0 1280x720x24" "$APP" --bench-render --level "$level" --quality "$QUALITY" --data-dir "$data" "$@" 2>&1)"
  fi
  local line
  line="$(grep '^bench-render:' <<<"$out")" || { echo "bench-render: level $level drew no lap:" >&2; echo "$out" | tail -5 >&2; exit 1; }
  sed -E 's/.*worst ([0-9.]+) ms.*at most ([0-9]+) draw calls.*median frame [0-9.]+ ms \(([0-9.]+) fps\).*/\3 \1 \2/' <<<"$line"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -g | tail -1; }

if [[ ${#OFF_FLAGS[@]} -gt 0 ]]; then
  echo "| level | median fps | worst frame (ms, median of runs / worst run) | draw calls | median fps, ${OFF_FLAGS[*]} | ratio |"
  echo "|---|---|---|---|---|---|"
else
  echo "| level | median fps | worst frame (ms, median of runs / worst run) | draw calls |"
  echo "|---|---|---|---|"
fi
for level in $LEVELS; do
  : >"$WORK/on" && : >"$WORK/off"
  for ((run = 1; run <= RUNS; ++run)); do
    # Alternated, so a change in the machine's load falls on both columns alike.
    echo "bench-render: level $level, run $run of $RUNS" >&2
    lap "$level" >>"$WORK/on"
    [[ ${#OFF_FLAGS[@]} -eq 0 ]] || lap "$level" "${OFF_FLAGS[@]}" >>"$WORK/off"
  done
  fps=$(cut -d' ' -f1 "$WORK/on" | median)
  worst=$(cut -d' ' -f2 "$WORK/on" | median)
  worstRun=$(cut -d' ' -f2 "$WORK/on" | maximum)
  calls=$(cut -d' ' -f3 "$WORK/on" | maximum)
  row="| $level | $(printf %.1f "$fps") | $(printf %.1f "$worst") / $(printf %.1f "$worstRun") | $calls |"
  if [[ ${#OFF_FLAGS[@]} -gt 0 ]]; then
    offFps=$(cut -d' ' -f1 "$WORK/off" | median)
    row+=" $(printf %.1f "$offFps") | ×$(awk -v a="$fps" -v b="$offFps" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }') |"
  fi
  echo "$row"
done
END_LOAD="$(load)"
echo "load average at the end: $END_LOAD" >&2
echo
echo "$RUNS runs a level, 1280×720, ${BENCH_DISPLAY:-xvfb}; load average $START_LOAD at the start, $END_LOAD at the end ($(nproc) cores)."
