#!/usr/bin/env bash
# Builds the loaders' libFuzzer harnesses (the fuzz preset: clang, address and undefined
# behaviour sanitizers) and runs each for the given seconds, starting from the shipped files.
# Stops with the failing input kept under build/fuzz/crashes/ when a harness finds a crash.
# Usage: scripts/fuzz.sh [seconds (default 60)] [level|map|timeline|ad_settings|menu_links ...]
set -euo pipefail
cd "$(dirname "$0")/.."
RUN_SECONDS="${1:-60}"
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(level map timeline ad_settings menu_links)
BUILD=build/fuzz

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzzers

# The seed corpus of each harness: the files the game ships (the level harness reads its first
# byte as the level index; the timelines are the examples of docs/replay.md).
seed() {
  local target=$1 into=$2
  case "$target" in
    level)
      for file in assets/levels/level_*.json; do
        local n=$((10#$(basename "$file" .json | tr -dc 0-9)))
        { printf "\\x$(printf %02x "$n")"; cat "$file"; } > "$into/$(basename "$file")"
      done ;;
    map) cp assets/map/map.json "$into/" ;;
    timeline) cp fuzz/corpus/timeline/*.json "$into/" ;;
    ad_settings) cp assets/settings/ads.json "$into/" ;;
    menu_links) cp assets/settings/menu_links.json "$into/" ;;
    *) echo "fuzz: no harness named $target" >&2; exit 2 ;;
  esac
}

# One harness: its corpus grows under build/fuzz/corpus/, a crashing input is kept.
run() {
  local target=$1 corpus="$BUILD/corpus/$1" crashes="$BUILD/crashes/$1"
  mkdir -p "$corpus" "$crashes"
  seed "$target" "$corpus"
  # Inputs up to 64 KB reach every size bound of the loaders but the largest files'.
  "$BUILD/fuzz/fuzz_$target" "$corpus" -dict=fuzz/json.dict -max_total_time="$RUN_SECONDS" \
    -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" > "$BUILD/fuzz_$target.log" 2>&1
}

# The harnesses run side by side: the whole run takes the given seconds.
echo "fuzz: ${TARGETS[*]} for ${RUN_SECONDS} s each, side by side (logs: $BUILD/fuzz_<name>.log)"
pids=()
for target in "${TARGETS[@]}"; do
  run "$target" &
  pids+=($!)
done
failed=0
for i in "${!TARGETS[@]}"; do
  target=${TARGETS[$i]}
  log="$BUILD/fuzz_$target.log"
  if ! wait "${pids[$i]}"; then
    tail -40 "$log"
    echo "fuzz: $target FAILED; the input is in $BUILD/crashes/$target/" >&2
    failed=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  corp=$(grep -o 'corp: [0-9]*' "$log" | tail -1)
  echo "fuzz: $target: ${runs} runs in ${RUN_SECONDS} s, ${cov}, ${corp} inputs, 0 crashes"
done
exit "$failed"
