#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the window need. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libcli11-dev libstb-dev libvorbis-dev zlib1g-dev fonts-dejavu-core
  libbullet-dev librecast-dev
  libsdl2-dev libepoxy-dev libgles-dev libegl-dev libgl1-mesa-dri
  xvfb xauth
  sox
  clang libclang-rt-14-dev
)

# The gallery's contact sheet (scripts/screens.sh): scripts/setup.sh screens.
if [ "${1:-}" = screens ]; then
  PACKAGES+=(imagemagick)
fi

# The web build and its browser test: scripts/setup.sh web.
if [ "${1:-}" = web ]; then
  PACKAGES+=(emscripten node-acorn chromium dpkg-dev python3-brotli)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
