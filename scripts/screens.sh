#!/usr/bin/env bash
# The gallery: draws every screen a player meets (menu, store, vault, level select, both settings
# panels, loading, briefing, the HUD with and without touch controls at 4:3, 16:9 and 19.5:9, the
# scope, a shot with its card, both end panels, pause and each ad stand-in) into build/screens/
# as one PNG each, then puts them side by side on a contact sheet, build/screens/contact.png,
# copied to docs/screens.png for the README. Each screen is its own run of the game on a fresh
# data folder under a virtual display, four at a time.
# Usage: scripts/screens.sh [NAME ...]   (only the screens named; the sheet is then not remade)
#   SCREENS_OUT=DIR   write the screens and the sheet into DIR instead (a "before" gallery)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh screens >/dev/null
OUT="${SCREENS_OUT:-build/screens}"
APP="$PWD/build/release/app/antler-ridge"
mkdir -p build/release "$OUT"
if ! cmake --preset release >build/release/configure.log 2>&1; then
  cat build/release/configure.log
  exit 1
fi
cmake --build --preset release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target antler-ridge >/dev/null

# name | window size | the game's arguments. A level's screens confirm the briefing first
# and wait out its fade from black (150 frames); the lost panel waits out level 0's minute.
PLAY="--level 0 --press 'Play Button'"
SETTLED="--frames 150"
SCREENS=(
  "01-splash|1280x720|--scene 'Main Menue' --frames 4"
  "02-menu|1280x720|--scene 'Main Menue' --ads=off --frames 10"
  "03-menu-banner|1280x720|--scene 'Main Menue' --frames 300"
  "04-store-pistol|1280x720|--scene 'Main Menue' --ads=off --frames 30 --press 'Store Button'"
  "05-store-sniper|1280x720|--scene 'Main Menue' --ads=off --frames 40 --press 'Store Button' --press 'Previous Button@0.2' --press 'Previous Button@0.4'"
  "06-vault-menu|1280x720|--scene 'Main Menue' --ads=off --frames 30 --press 'Store Button' --press 'Vault Button'"
  "07-vault-locked|1280x720|--scene 'Main Menue' --ads=off --frames 40 --press 'Store Button' --press 'Vault Button' --press 'Shotgun Button@0.3'"
  "08-level-select|1280x720|--scene 'Main Menue' --ads=off --frames 30 --press 'Play Button' --press 'Play Button'"
  "09-settings-menu|1280x720|--scene 'Main Menue' --ads=off --frames 20 --press 'Settings Button'"
  "10-loading|1280x720|--scene 'Main Menue' --ads=off --frames 6 --press 'Play Button' --press 'Play Button' --press 'Level 1 Button' --press 'Play Button'"
  "11-briefing|1280x720|--level 0 --ads=off $SETTLED"
  "12-hud-16x9|1280x720|$PLAY --ads=off $SETTLED"
  "13-hud-4x3|960x720|$PLAY --ads=off $SETTLED"
  "14-hud-19.5x9|1560x720|$PLAY --ads=off $SETTLED"
  "15-touch-16x9|1280x720|$PLAY --ads=off --touch-controls $SETTLED"
  "16-touch-4x3|960x720|$PLAY --ads=off --touch-controls $SETTLED"
  "17-touch-19.5x9|1560x720|$PLAY --ads=off --touch-controls $SETTLED"
  "18-settings-level|1280x720|$PLAY --ads=off --press 'Settings Button' $SETTLED"
  "19-vault-level|1280x720|$PLAY --ads=off --press 'Vault Button' $SETTLED"
  "20-scope|1280x720|$PLAY --ads=off --press 'Vault Button' --press 'Sniper Button' --press 'Play Button' --look-at 'STAG 1' --hold Fire2 $SETTLED"
  "21-shot-card|1280x720|$PLAY --ads=off --press 'Settings Button' --press 'Automatic Firing Toggle' --press 'Back Button' --look-at 'STAG 1' --hold Fire --frames 170"
  "22-headshot|1280x720|$PLAY --ads=off --show PlayMode/Headshot $SETTLED"
  "23-pause|1280x720|$PLAY --ads=off --press 'Pause Button@2' $SETTLED"
  "24-end-lost|1280x720|$PLAY --ads=off --frames 3720"
  "25-end-won|1280x720|$PLAY --ads=off --show 'Panels Canvas/Mission Complete Panel' $SETTLED"
  "26-ad-rewarded|1280x720|--scene 'Main Menue' --press 'Free Coins Button@2.5' --frames 240"
  "27-ad-interstitial|1280x720|$PLAY --press 'Pause Button@2' --press 'Home Button@2.5' --frames 240"
)

# Draws one screen: its PNG, or its log beside it when the run failed.
shoot() {
  local name=$1 size=$2 args=$3 data
  data="$(mktemp -d)"
  local w=${size%x*} h=${size#*x}
  if eval "xvfb-run -a -s '-screen 0 1600x900x24' '$APP' --width $w --height $h $args \
        --screenshot '$OUT/$name.png' --data-dir '$data'" >"$OUT/$name.log" 2>&1; then
    rm -f "$OUT/$name.log"
  else
    echo "screens: $name failed, see $OUT/$name.log" >&2
  fi
  rm -rf "$data"
}
export -f shoot
export APP OUT

wanted=("$@")
for entry in "${SCREENS[@]}"; do
  name=${entry%%|*}
  if [[ ${#wanted[@]} -gt 0 ]] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then continue; fi
  printf '%s\0' "$entry"
done | xargs -0 -P 4 -I{} bash -c 'IFS="|" read -r n s a <<<"$1"; shoot "$n" "$s" "$a"' _ {}

made=$(ls "$OUT"/*.png 2>/dev/null | grep -v contact.png | wc -l)
echo "screens: $made pictures in $OUT/"
[[ ${#wanted[@]} -eq 0 ]] || exit 0

# Six a row, each fitted into 208x117 and named under it; 255 colours, dithered, keep the sheet
# under a megabyte for the tree.
montage -label '%t' $(ls "$OUT"/[0-9]*.png) -tile 6x -geometry 208x117+4+4 -background '#1d2320' \
  -fill '#e8e4d8' -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 12 miff:- |
  convert - -colors 255 -dither FloydSteinberg "$OUT/contact.png"
if [[ -z "${SCREENS_OUT:-}" ]]; then
  cp "$OUT/contact.png" docs/screens.png
  echo "screens: contact sheet in $OUT/contact.png and docs/screens.png"
else
  echo "screens: contact sheet in $OUT/contact.png"
fi
