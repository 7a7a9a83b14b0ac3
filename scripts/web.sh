#!/usr/bin/env bash
# Builds the game for the web into build/web/ (the page, its script, the WebAssembly program, the
# packed assets, the web app manifest and icons, the service worker) and, with --serve, serves it
# on http://127.0.0.1:8080/ (PORT=... for another port).
#
#   scripts/web.sh [--serve]
#   scripts/web.sh --check    where the web libraries cannot all be had: compile the game's code
#                             for the web (every layer and the page's runner), link nothing
#
# The libraries (SDL2, Bullet, Recast/Detour, SQLite) are built with emscripten from Debian's
# source packages into a cache outside the checkout (scripts/web/deps.sh). The desktop build
# (ANTLER_NATIVE_PRESET, default debug, the build the tests use) makes the pictures and icons, and
# the packed copies of its navmesh, font atlas and sounds (Ogg Vorbis) that the web downloads
# (its web-assets/ folder).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
check=0
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    --check) check=1 ;;
    *) echo "usage: scripts/web.sh [--serve | --check]" >&2; exit 2 ;;
  esac
done

log() { echo "web: $*" >&2; }
step() {  # step NAME COMMAND...: runs it and says how long it took; its exit status
  local name=$1 start status
  shift
  start=$(date +%s)
  "$@" && status=0 || status=$?
  log "$name took $(( $(date +%s) - start )) s"
  return "$status"
}

bash scripts/setup.sh web
# emscripten's tools need Debian's acorn module; the machine's node may not be Debian's own.
acorn=$(dpkg -L node-acorn | awk '/\/(nodejs|node_modules)\/acorn$/ && !found {print; found = 1}')
export NODE_PATH="$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1

# The web build's standard-library stand-ins against the desktop library's answers, under node.
std_gaps() {
  mkdir -p build/web-cmake
  em++ -std=c++20 -O2 -Wall -Werror -Wno-deprecated-experimental-coroutine -isystem engine/platform/web \
    -sWASM_ASYNC_COMPILATION=0 -sENVIRONMENT=node tests/web/std_gaps_test.cpp -o build/web-cmake/std_gaps.js
  node build/web-cmake/std_gaps.js
}

native="${ANTLER_NATIVE_PRESET:-debug}"
step "the desktop build's packed navmesh, font atlas and sounds, pictures and icons" bash -c \
  "cmake --preset '$native' >/dev/null && cmake --build --preset '$native' --target antler_web_assets antler_pictures antler_web_icons"
native_dir="build/$native"

deps_out=$(mktemp)
trap 'rm -f "$deps_out"' EXIT
set +e
step "the web libraries" bash scripts/web/deps.sh > "$deps_out"
deps_status=$?
set -e
deps=$(tail -1 "$deps_out")
configure=(-DANTLER_WEB_NAVMESH="$PWD/$native_dir/web-assets/map.navmesh"
           -DANTLER_WEB_PICTURES="$PWD/$native_dir/assets/pictures"
           -DANTLER_WEB_SOUNDS="$PWD/$native_dir/web-assets/sounds"
           -DANTLER_WEB_GLYPHS="$PWD/$native_dir/web-assets/glyphs"
           -DANTLER_WEB_ICONS="$PWD/$native_dir/web-icons")
if [ "$check" = 1 ]; then
  # Whatever the archive serves: the headers of the machine's own packages stand in for a
  # library whose source could not be fetched, which is enough to compile against.
  prefix=$(ls -d "${ANTLER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/antler-ridge/web-deps}"/emcc-* 2>/dev/null | head -1)
  [ -n "$prefix" ] || { log "no web libraries built at all"; exit 1; }
  check_prefix="$PWD/build/web-check-deps"
  rm -rf "$check_prefix" && mkdir -p "$check_prefix/include"
  cp -r "$prefix/lib" "$check_prefix/" && cp -r "$prefix/include/." "$check_prefix/include/"
  for dir in nlohmann CLI stb recastnavigation; do
    [ -d "$check_prefix/include/$dir" ] || cp -r "/usr/include/$dir" "$check_prefix/include/"
  done
  touch "$check_prefix/.complete"
  ANTLER_WEB_DEPS="$check_prefix" cmake --preset web "${configure[@]}" >/dev/null
  objects=$(ninja -C build/web-cmake -t targets all | grep -o '^app/CMakeFiles/antler-ridge.dir/[^:]*\.o')
  step "compiling the game for the web" cmake --build --preset web --target antler_game
  # shellcheck disable=SC2086
  step "compiling the page's runner" ninja -C build/web-cmake $objects
  step "the standard-library stand-ins" std_gaps
  log "the game's code compiles for the web"
  exit 0
fi
if [ "$deps_status" -ne 0 ]; then
  log "the web libraries are not all there (see above): nothing to link"
  exit "$deps_status"
fi

step "the standard-library stand-ins" std_gaps
ANTLER_WEB_DEPS="$deps" step "configuring" cmake --preset web "${configure[@]}" >/dev/null
step "the web build" cmake --build --preset web
site=build/web
# What a browser downloads: every file, as the server sends it (X.gz where there is one).
raw=0 zipped=0
for file in "$site"/*; do
  case "$file" in *.gz | *.br) continue ;; esac
  size=$(stat -c %s "$file")
  raw=$((raw + size))
  if [ -f "$file.gz" ]; then zipped=$((zipped + $(stat -c %s "$file.gz"))); else zipped=$((zipped + size)); fi
done
log "built $site: WASM $(( $(stat -c %s "$site/index.wasm") / 1024 )) KiB + data $(( $(stat -c %s "$site/index.data") / 1024 )) KiB; every file $((raw / 1024)) KiB, $((zipped / 1024)) KiB gzip-compressed"
if [ "$serve" = 1 ]; then
  log "serving $site on http://127.0.0.1:${PORT:-8080}/ (Ctrl+C ends it)"
  exec python3 scripts/web/serve.py --port "${PORT:-8080}" "$site"
fi
