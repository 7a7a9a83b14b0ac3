#!/usr/bin/env bash
# Prints the mix's figures for a run of level 0 played by the bot at a person's pace, both
# volumes at 1 (the settings' Default): each shot's 50 ms RMS against the median 50 ms RMS of
# everything else, the music alone and the woods alone (the same level with the bot idle and the
# other volume at 0), and the run's integrated loudness and true peak (ffmpeg's ebur128 filter).
# Usage: scripts/mix-report.sh [preset] [seed]  (default: release, 1; builds the game first)
# Needs python3, sqlite3, sox and ffmpeg (apt-get install -y ffmpeg).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
seed="${2:-1}"
command -v ffmpeg > /dev/null || { echo "mix-report: ffmpeg is missing: apt-get install -y ffmpeg" >&2; exit 2; }
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target antler-ridge > /dev/null
game="build/$preset/app/antler-ridge"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A store with both volumes at 1, as a player's settings Default leaves them.
cat > "$work/defaults.json" <<'JSON'
{"antler-ridge-inputs": 1, "start": {"offline": true}, "frames": 90, "events": [
  {"time": 0.3, "press": "MainPanel/Settings Button"},
  {"time": 0.6, "press": "SettingPanel/Settings Box/Default Button"},
  {"time": 0.9, "press": "SettingPanel/Settings Box/Back Button"}
]}
JSON
"$game" --headless --replay "$work/defaults.json" --data-dir "$work/store" > /dev/null 2>&1

# store NAME MUSIC SOUND: a copy of the default store with these two volumes.
store() {
  cp -r "$work/store" "$work/$1"
  sqlite3 "$work/$1/prefs.db" <<SQL
UPDATE prefs SET value = $2 WHERE key = 'MusicValue';
UPDATE prefs SET value = $3 WHERE key = 'SoundValue';
SQL
}

# The level's music starts at the briefing's Play, a third of a second in; figures start after it.
start=0.4
store run 1.0 1.0
"$game" --headless --level 0 --autoplay=human --seed "$seed" --offline --data-dir "$work/run" \
  --audio-out "$work/run.wav" > "$work/run.out" 2>&1
store music 1.0 0.0
"$game" --headless --level 0 --autoplay=idle --seconds 20 --offline --data-dir "$work/music" \
  --audio-out "$work/music.wav" > /dev/null 2>&1
store woods 0.0 1.0
"$game" --headless --level 0 --autoplay=idle --seconds 20 --offline --data-dir "$work/woods" \
  --audio-out "$work/woods.wav" > /dev/null 2>&1

figures=scripts/mix/mix_figures.py
echo "level 0, the bot at a person's pace, seed $seed, both volumes at 1: $(grep -o 'outcome=.*' "$work/run.out")"
sox "$work/run.wav" "$work/high.wav" sinc 12k-15.5k
python3 "$figures" shots "$work/run.wav" "$work/high.wav" "$start"
echo "the music alone (the bot idle, SoundValue 0): $(python3 "$figures" rms "$work/music.wav" "$start") dB RMS"
echo "the woods alone (the bot idle, MusicValue 0): $(python3 "$figures" rms "$work/woods.wav" "$start") dB RMS"
ffmpeg -nostats -hide_banner -i "$work/run.wav" -af ebur128=peak=true -f null - 2>&1 |
  awk '/Integrated loudness/ {s = 1} s && /I:/ {i = $2} /True peak/ {p = 1} p && /Peak:/ {t = $2}
       END {printf "the run: integrated loudness %s LUFS, true peak %s dBTP\n", i, t}'
if [ -n "${MIX_REPORT_KEEP:-}" ]; then cp "$work"/{run,music,woods}.wav "$MIX_REPORT_KEEP"/; fi
