#!/usr/bin/env bash
# Builds the web build's libraries (SDL2, Bullet, Recast/Detour, SQLite) with emscripten from
# Debian's source packages into a cache outside the checkout, one folder per set of versions:
# a folder that is complete is used as it stands, so a library is rebuilt only when its version
# (or emscripten's) changes. Prints the folder on its last line.
#
#   scripts/web/deps.sh            # build what is missing, print the prefix
#   ANTLER_WEB_CACHE=DIR ...       # another cache folder (default ~/.cache/antler-ridge/web-deps)
set -euo pipefail

CACHE="${ANTLER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/antler-ridge/web-deps}"
JOBS="${JOBS:-$(nproc)}"
# Debian's source package of each library, in build order.
SOURCES=(libsdl2 bullet sqlite3 recastnavigation)

log() { echo "web-deps: $*" >&2; }
took() { log "$1 took $(( $(date +%s) - $2 )) s"; }

# apt with a sources file and lists folder of our own: the machine's own apt set-up is only read.
APT_DIR="$CACHE/apt"
apt_own() {  # apt_own apt-get|apt-cache ARGS...
  local tool=$1; shift
  "$tool" -q -o APT::Sandbox::User=root -o Dir::Etc::SourceList="$APT_DIR/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache" "$@"
}

# The deb-src line for the suite the machine's first deb line names (deb822 or one-line form).
write_sources() {
  local uri suite keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  local deb822
  deb822=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  if [ -n "$deb822" ]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' <<<"$deb822")
    suite=$(awk '/^Suites:/ {print $2; exit}' <<<"$deb822")
  else
    read -r uri suite < <(awk '$1 == "deb" {for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) {print $i, $(i + 1); exit}}' \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null)
  fi
  if [ -z "${uri:-}" ] || [ -z "${suite:-}" ]; then
    log "cannot find the machine's Debian suite in /etc/apt/sources.list(.d)"; exit 1
  fi
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  echo "deb-src [signed-by=$keyring] $uri $suite main" > "$APT_DIR/sources.list"
}

refresh_lists() {
  write_sources
  # The lists are read again at most once a day.
  if [ -z "$(find "$APT_DIR/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null)" ]; then
    log "reading the source package lists ($(cat "$APT_DIR/sources.list"))"
    apt_own apt-get update >&2
  fi
}

source_version() { apt_own apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ && !v {v = $2} END {print v}'; }

fetch() {  # fetch NAME VERSION DIR: the unpacked source tree of that version in DIR/src
  local name=$1 version=$2 dir=$3
  [ -d "$dir/src" ] && return
  rm -rf "$dir/dl" && mkdir -p "$dir/dl"
  if ! (cd "$dir/dl" && apt_own apt-get source --download-only "$name=$version" >&2); then
    log "cannot fetch the source package $name $version from $(cat "$APT_DIR/sources.list")"
    log "(the libraries built so far stay in $PREFIX; run again when the archive serves it)"
    exit 3
  fi
  dpkg-source --no-check -x "$dir"/dl/*.dsc "$dir/src.tmp" >&2
  mv "$dir/src.tmp" "$dir/src"
}

build_libsdl2() {
  emcmake cmake -S "$1/src" -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >&2
  cmake --build "$1/build" -j "$JOBS" >&2
  cmake --install "$1/build" >&2
}

build_bullet() {
  emcmake cmake -S "$1/src" -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_BULLET3=OFF >&2
  cmake --build "$1/build" -j "$JOBS" --target LinearMath BulletCollision BulletDynamics >&2
  mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
  find "$1/build" -name 'lib*.a' -exec cp {} "$PREFIX/lib/" \;
  (cd "$1/src/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
}

build_recastnavigation() {
  emcmake cmake -S "$1/src" -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF -DBUILD_SHARED_LIBS=OFF >&2
  cmake --build "$1/build" -j "$JOBS" --target Recast Detour DetourCrowd >&2
  mkdir -p "$PREFIX/lib" "$PREFIX/include/recastnavigation"
  find "$1/build" -name 'lib*.a' -exec cp {} "$PREFIX/lib/" \;
  find "$1/src/Recast/Include" "$1/src/Detour/Include" "$1/src/DetourCrowd/Include" -name '*.h' \
    -exec cp {} "$PREFIX/include/recastnavigation/" \;
}

build_sqlite3() {
  # The one-file form of the library, made by its own build from the source tree.
  mkdir -p "$1/build"
  (cd "$1/build" && "$1/src/configure" --disable-tcl --disable-readline >&2 && make sqlite3.c >&2)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$1/build/sqlite3.c" -o "$1/build/sqlite3.o" >&2
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$1/build/sqlite3.o"
  cp "$1/build/sqlite3.h" "$PREFIX/include/"
}

command -v emcc >/dev/null || { log "emcc not found: run scripts/setup.sh web"; exit 1; }
EMCC_VERSION=$(emcc --version | awk 'NR == 1 {print $NF == "()" ? $(NF - 1) : $NF}')
mkdir -p "$CACHE"
refresh_lists
key="emcc-$EMCC_VERSION"
declare -A VERSION
for name in "${SOURCES[@]}"; do
  VERSION[$name]=$(source_version "$name")
  [ -n "${VERSION[$name]}" ] || { log "no source package $name in $(cat "$APT_DIR/sources.list")"; exit 1; }
  key="$key-$name-${VERSION[$name]}"
done
PREFIX="$CACHE/$(echo "$key" | tr -c 'A-Za-z0-9.+\n-' '_')"
# The header-only libraries come from the machine's own Debian packages (scripts/setup.sh).
copy_headers() {
  mkdir -p "$PREFIX/include"
  for dir in nlohmann CLI stb; do
    [ -d "/usr/include/$dir" ] || { log "/usr/include/$dir missing: run scripts/setup.sh"; exit 1; }
    cp -r "/usr/include/$dir" "$PREFIX/include/"
  done
}
if [ -f "$PREFIX/.complete" ]; then
  copy_headers
  log "libraries up to date in $PREFIX"
  echo "$PREFIX"; exit 0
fi
mkdir -p "$PREFIX"
# Every source is fetched before anything is built, so a package the archive does not serve
# stops the run in seconds, not after minutes of building the others.
for name in "${SOURCES[@]}"; do
  [ -f "$PREFIX/.built-$name" ] && continue
  log "$name ${VERSION[$name]}: fetching"
  fetch "$name" "${VERSION[$name]}" "$CACHE/src/$name-${VERSION[$name]}-emcc-$EMCC_VERSION"
done
for name in "${SOURCES[@]}"; do
  stamp="$PREFIX/.built-$name"
  [ -f "$stamp" ] && continue
  work="$CACHE/src/$name-${VERSION[$name]}-emcc-$EMCC_VERSION"
  start=$(date +%s)
  log "$name ${VERSION[$name]}: building with emcc $EMCC_VERSION"
  rm -rf "$work/build"
  "build_$name" "$work"
  touch "$stamp"
  took "$name" "$start"
done
copy_headers
touch "$PREFIX/.complete"
echo "$PREFIX"
