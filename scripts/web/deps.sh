#!/usr/bin/env bash
# Builds the web build's libraries (SDL2, Bullet, Recast/Detour, SQLite) with emscripten from
# Debian's source packages into a cache outside the checkout, one folder per set of versions:
# a folder that is complete is used as it stands, so a library is rebuilt only when its version
# (or emscripten's) changes. Prints the folder on its last line.
#
#   scripts/web/deps.sh            # build what is missing, print the prefix
#   ANTLER_WEB_CACHE=DIR ...       # another cache folder (default ~/.cache/antler-ridge/web-deps)
#   ANTLER_WEB_SOURCES=DIR ...     # a folder of source package files (.dsc and what it lists), used
#                                  # where the archive serves a package in none of its suites
#   ANTLER_WEB_SUITES="S1 S2" ...  # the suites to ask, in order (default: the machine's, testing, unstable)
#
# Each source comes from the machine's own Debian suite; where that suite does not serve it, from
# the next suites that carry the library (testing, then unstable), then from ANTLER_WEB_SOURCES.
# Exit status 3: no source could be had at all (the archive serves none); 1: any other failure.
set -euo pipefail

CACHE="${ANTLER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/antler-ridge/web-deps}"
JOBS="${JOBS:-$(nproc)}"
# Debian's source package of each library, in build order.
SOURCES=(libsdl2 bullet sqlite3 recastnavigation)

log() { echo "web-deps: $*" >&2; }
took() { log "$1 took $(( $(date +%s) - $2 )) s"; }

# apt with a sources file and lists folder of our own for each suite: the machine's own apt
# set-up is only read.
apt_own() {  # apt_own SUITE apt-get|apt-cache ARGS...
  local dir="$CACHE/apt/$1" tool=$2; shift 2
  "$tool" -q -o APT::Sandbox::User=root -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" "$@"
}

# The machine's archive and suite, from its first deb line (deb822 or one-line form).
machine_suite() {
  local uri suite deb822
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
  ARCHIVE=$uri
  # shellcheck disable=SC2206
  SUITES=(${ANTLER_WEB_SUITES:-$suite testing unstable})
}

# The deb-src line of one suite; its lists read again at most once a day. False when the
# archive gives no list for it.
refresh_lists() {  # refresh_lists SUITE
  local dir="$CACHE/apt/$1" keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
  echo "deb-src [signed-by=$keyring] $ARCHIVE $1 main" > "$dir/sources.list"
  if [ -z "$(find "$dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null)" ]; then
    log "reading the source package lists of $1"
    apt_own "$1" apt-get update >&2 || return 1
  fi
}

# The version a suite serves of a source package, or nothing.
source_version() { apt_own "$2" apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ && !v {v = $2} END {print v}'; }

# The newest .dsc of a source package in ANTLER_WEB_SOURCES, or nothing.
local_dsc() {
  [ -n "${ANTLER_WEB_SOURCES:-}" ] || return 0
  ls "$ANTLER_WEB_SOURCES"/"$1"/"$1"_*.dsc "$ANTLER_WEB_SOURCES"/"$1"_*.dsc 2>/dev/null | sort -V | tail -1
}

# True when a suite's lists are there; the lists of a suite past the machine's own are read only
# when a package is missing from those before it.
declare -A LISTS
listed() {  # listed SUITE
  if [ -z "${LISTS[$1]:-}" ]; then
    if refresh_lists "$1"; then LISTS[$1]=yes; else LISTS[$1]=no; log "no source lists for $1"; fi
  fi
  [ "${LISTS[$1]}" = yes ]
}

# Where each source comes from: a suite, or "local DSC".
declare -A ORIGIN VERSION
find_source() {  # find_source NAME
  local suite version dsc
  for suite in "${SUITES[@]}"; do
    listed "$suite" || continue
    version=$(source_version "$1" "$suite")
    if [ -n "$version" ]; then
      ORIGIN[$1]=$suite; VERSION[$1]=$version; return 0
    fi
  done
  dsc=$(local_dsc "$1")
  if [ -n "$dsc" ]; then
    ORIGIN[$1]="local $dsc"
    VERSION[$1]=$(awk '/^Version:/ {print $2; exit}' "$dsc")
    return 0
  fi
  return 1
}

fetch() {  # fetch NAME DIR: the unpacked source tree of NAME's chosen version in DIR/src
  local name=$1 dir=$2 origin=${ORIGIN[$1]} version=${VERSION[$1]} suite
  [ -d "$dir/src" ] && return 0
  rm -rf "$dir/dl" && mkdir -p "$dir/dl"
  if [ "${origin%% *}" != local ]; then
    # Every suite read so far that lists this version, the machine's own first.
    for suite in "${SUITES[@]}"; do
      [ "${LISTS[$suite]:-}" = yes ] && [ "$(source_version "$name" "$suite")" = "$version" ] || continue
      if (cd "$dir/dl" && apt_own "$suite" apt-get source --download-only "$name=$version" >&2); then
        # apt has checked the files against the suite's signed lists.
        rm -rf "$dir/src.tmp"
        dpkg-source --no-check -x "$dir"/dl/*.dsc "$dir/src.tmp" >&2 && mv "$dir/src.tmp" "$dir/src" && return 0
        return 1
      fi
      rm -f "$dir"/dl/*
    done
    log "the archive lists $name $version but does not serve it"
    origin="local $(local_dsc "$name")"
    [ "$origin" != "local " ] || return 1
    [ "$(awk '/^Version:/ {print $2; exit}' "${origin#local }")" = "$version" ] || {
      log "${origin#local } is not version $version"; return 1; }
  fi
  # A local copy: dpkg-source checks every file against the checksums the .dsc lists.
  log "$name $version: from ${origin#local }"
  rm -rf "$dir/src.tmp"
  dpkg-source -x "${origin#local }" "$dir/src.tmp" >&2 && mv "$dir/src.tmp" "$dir/src"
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
machine_suite
key="emcc-$EMCC_VERSION"
missing=()
for name in "${SOURCES[@]}"; do
  if ! find_source "$name"; then
    missing+=("$name"); continue
  fi
  [ "${ORIGIN[$name]}" = "${SUITES[0]}" ] || log "$name ${VERSION[$name]}: not in ${SUITES[0]}, taken from ${ORIGIN[$name]}"
  key="$key-$name-${VERSION[$name]}"
done
if [ ${#missing[@]} -eq ${#SOURCES[@]} ]; then
  log "the archive ($ARCHIVE) serves the source of none of the web libraries (${SOURCES[*]})"; exit 3
elif [ ${#missing[@]} -gt 0 ]; then
  log "no source of ${missing[*]} in ${SUITES[*]} or ANTLER_WEB_SOURCES"; exit 1
fi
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
# Every source is fetched before anything is built, so a package that cannot be had stops the
# run in seconds, not after minutes of building the others.
fetched=0
for name in "${SOURCES[@]}"; do
  [ -f "$PREFIX/.built-$name" ] && { fetched=$((fetched + 1)); continue; }
  log "$name ${VERSION[$name]}: fetching"
  if fetch "$name" "$CACHE/src/$name-${VERSION[$name]}-emcc-$EMCC_VERSION"; then
    fetched=$((fetched + 1))
  else
    failed=$name
  fi
done
if [ -n "${failed:-}" ]; then
  log "cannot fetch the source package $failed ${VERSION[$failed]} (the libraries built so far stay in $PREFIX)"
  [ "$fetched" -eq 0 ] && exit 3
  exit 1
fi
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
