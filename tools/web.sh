#!/usr/bin/env bash
# The game in a browser: installs the tools it needs, builds the libraries the game links from
# Debian's own source packages into a cache outside the checkout, builds the game to WebAssembly
# with the `web` preset, and serves the page on 127.0.0.1.
#
#   tools/web.sh [--port N] [--no-serve] [--deps-only] [--jobs N]
#
# The libraries are built once per set of package versions, compiler and switches; the cache is
#   ${XDG_CACHE_HOME:-$HOME/.cache}/bananorbit-web/<key>
# and a later run with the same key only builds the game (about a minute).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
port=8642
serve=1
deps_only=0
jobs=6
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --no-serve) serve=0; shift ;;
    --deps-only) deps_only=1; shift ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done

say() { echo "web.sh: $*"; }
die() { echo "web.sh: $*" >&2; exit 1; }

# --- tools -----------------------------------------------------------------------------------
tools=(emscripten chromium gperf ninja-build brotli tcl cmake pkg-config dpkg-dev python3 nodejs fonttools
  fonts-noto-core fonts-droid-fallback fonts-nanum)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || die "these packages are missing: ${missing[*]} (install them, or run as root)"
  say "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
fi

# emcc runs its optimiser under node and needs Debian's acorn; node 20's fetch breaks emcc's
# own node runs (but not the browser tests, so it is set for the compiler only).
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3
emnode=(env NODE_OPTIONS=--no-experimental-fetch)

# --- the libraries -----------------------------------------------------------------------------
# Main-suite versions of bookworm; security-suite versions are not always there as source.
packages=(
  libsdl2=2.26.5+dfsg-1 libsdl2-image=2.6.3+dfsg-1 libsdl2-ttf=2.20.1+dfsg-2
  freetype=2.12.1+dfsg-5+deb12u4 harfbuzz=6.0.0+dfsg-3 fribidi=1.0.8-2.1
  libogg=1.3.5-3 libvorbis=1.3.7-1
  pugixml=1.13-0.2 nlohmann-json3=3.11.2-2 expat=2.5.0-1+deb12u2 fontconfig=2.14.1-4
  sqlite3=3.40.1-2+deb12u2
)
# Size first: the libraries are compiled for size, single-threaded, with C++ exceptions on
# (the game throws and catches across them). The sound decoder is libvorbisfile alone (the
# game's clips are Ogg Vorbis): libsndfile with FLAC, Opus and the Vorbis encoder was a fifth of
# the program.
dep_cflags="-Os -fexceptions"

cache="${XDG_CACHE_HOME:-$HOME/.cache}/bananorbit-web"
sources="$cache/sources"
emcc_version="$(dpkg-query -W -f='${Version}' emscripten)"
# The key changes with any version, the compiler or this script's library recipes (the part of
# this file between the two markers below).
recipes="$(sed -n '/^# >>> recipes/,/^# <<< recipes/p' "$0")"
key="$(printf '%s\n' "${packages[@]}" "$emcc_version" "$dep_cflags" "$recipes" | sha256sum | cut -c1-16)"
prefix="$cache/$key"

fetch_sources() {
  local need=()
  for p in "${packages[@]}"; do
    local name="${p%%=*}" version="${p#*=}"
    ls "$sources/${name}_${version#*:}.dsc" >/dev/null 2>&1 || need+=("$p")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || die "the source packages ${need[*]} are not in $sources; fetching them needs root"
  say "fetching the source packages ${need[*]}"
  # A temporary copy of the machine's own Debian entry, for source packages, removed after.
  local entry=/etc/apt/sources.list.d/bananorbit-web-src.sources
  local uri
  uri="$(grep -h -m1 '^URIs:.*debian/*$' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | awk '{print $2}')"
  [ -n "$uri" ] || uri=http://deb.debian.org/debian
  cat >"$entry" <<EOF
Types: deb-src
URIs: $uri
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  trap 'rm -f "$entry"' EXIT
  apt-get update -qq -o DPkg::Lock::Timeout=600
  mkdir -p "$sources"
  local ok=1
  (cd "$sources" && for p in "${need[@]}"; do apt-get source -qq --download-only "$p" >/dev/null || { echo "web.sh: cannot fetch $p" >&2; exit 1; }; done) || ok=0
  rm -f "$entry"
  trap - EXIT
  apt-get update -qq -o DPkg::Lock::Timeout=600
  [ $ok -eq 1 ] || die "fetching the source packages failed"
}

# >>> recipes
unpack() { # name version -> prints the source folder
  local dir="$work/src/$1"
  rm -rf "$dir"
  mkdir -p "$work/src"
  dpkg-source -q -x --no-check "$sources/${1}_$2.dsc" "$dir" >/dev/null
  echo "$dir"
}

em_cmake() { # source build-dir cmake-args...
  local src="$1" bld="$2"; shift 2
  rm -rf "$bld"
  "${emnode[@]}" emcmake cmake -S "$src" -B "$bld" -G Ninja -Wno-dev \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=$dep_cflags -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELEASE=$dep_cflags -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.log" 2>&1 \
    || { tail -30 "$bld.log" >&2; return 1; }
  if [ -n "${EM_CMAKE_AFTER_CONFIGURE:-}" ]; then (cd "$bld" && eval "$EM_CMAKE_AFTER_CONFIGURE") || return 1; fi
  "${emnode[@]}" cmake --build "$bld" -j "$jobs" >>"$bld.log" 2>&1 || { tail -40 "$bld.log" >&2; return 1; }
  "${emnode[@]}" cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -20 "$bld.log" >&2; return 1; }
}

em_configure() { # source build-dir configure-args...
  local src="$1" bld="$2"; shift 2
  rm -rf "$bld"; mkdir -p "$bld"
  (cd "$bld" && CFLAGS="$dep_cflags" CXXFLAGS="$dep_cflags" "${emnode[@]}" emconfigure "$src/configure" \
    --prefix="$stage" --host=wasm32-unknown-linux --disable-shared --enable-static "$@" >"$bld.log" 2>&1 \
    && "${emnode[@]}" emmake make -j "$jobs" >>"$bld.log" 2>&1 && "${emnode[@]}" emmake make install >>"$bld.log" 2>&1) \
    || { tail -40 "$bld.log" >&2; return 1; }
}

write_pc() { # name version cflags libs [requires]
  cat >"$stage/lib/pkgconfig/$1.pc" <<EOF
prefix=$stage
Name: $1
Description: $1 for the browser build
Version: $2
Requires: ${5:-}
Cflags: $3
Libs: $4
EOF
}

# Each library is one function; a library whose function is unchanged since it was last built
# into this key's partial prefix is not built again (an interrupted build resumes).
lib_sdl2() {
  local s; s="$(unpack libsdl2 2.26.5+dfsg-1)" || return 1
  em_cmake "$s" "$work/b/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
lib_sdl2_image() {
  local s; s="$(unpack libsdl2-image 2.6.3+dfsg-1)" || return 1
  em_cmake "$s" "$work/b/sdl2-image" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_JPG_SAVE=OFF
}
lib_freetype() {
  local s; s="$(unpack freetype 2.12.1+dfsg-5+deb12u4)" || return 1
  em_cmake "$s" "$work/b/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
lib_harfbuzz() {
  local s; s="$(unpack harfbuzz 6.0.0+dfsg-3)" || return 1
  em_cmake "$s" "$work/b/harfbuzz" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF -DCMAKE_CXX_FLAGS="-fno-exceptions"
}
lib_fribidi() {
  local s; s="$(unpack fribidi 1.0.8-2.1)" || return 1
  em_configure "$s" "$work/b/fribidi" --disable-docs
}
lib_expat() {
  local s; s="$(unpack expat 2.5.0-1+deb12u2)" || return 1
  # Debian's patch tests XML_DTD and XML_NS with `== 1`; the generated header defines them empty.
  EM_CMAKE_AFTER_CONFIGURE='sed -i -e "s/^#define XML_DTD *$/#define XML_DTD 1/" -e "s/^#define XML_NS *$/#define XML_NS 1/" expat_config.h' \
    em_cmake "$s/expat" "$work/b/expat" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF || return 1
  sed -i -e 's/^#define XML_DTD *$/#define XML_DTD 1/' -e 's/^#define XML_NS *$/#define XML_NS 1/' \
    "$stage/include/expat_config.h"
}
lib_fontconfig() {
  local s; s="$(unpack fontconfig 2.14.1-4)" || return 1
  em_configure "$s" "$work/b/fontconfig" --disable-docs --disable-nls --disable-cache-build \
    --with-default-fonts=/fonts --sysconfdir=/etc --localstatedir=/var --with-baseconfigdir=/etc/fonts
}
lib_sdl2_ttf() {
  local s; s="$(unpack libsdl2-ttf 2.20.1+dfsg-2)" || return 1
  em_cmake "$s" "$work/b/sdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
}
lib_ogg() {
  local s; s="$(unpack libogg 1.3.5-3)" || return 1
  em_cmake "$s" "$work/b/ogg" -DINSTALL_DOCS=OFF
}
lib_vorbis() {
  local s; s="$(unpack libvorbis 1.3.7-1)" || return 1
  em_cmake "$s" "$work/b/vorbis"
}
lib_pugixml() {
  local s; s="$(unpack pugixml 1.13-0.2)" || return 1
  em_cmake "$s" "$work/b/pugixml" -DPUGIXML_BUILD_TESTS=OFF
}
lib_json() {
  local s; s="$(unpack nlohmann-json3 3.11.2-2)" || return 1
  em_cmake "$s" "$work/b/json" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
lib_sqlite() {
  # Debian's SQLite source has no amalgamation: make sqlite3.c with the host's tclsh and gcc.
  local s; s="$(unpack sqlite3 3.40.1-2+deb12u2)" || return 1
  rm -rf "$work/b/sqlite"; mkdir -p "$work/b/sqlite"
  (cd "$work/b/sqlite" && env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH "$s/configure" --disable-tcl >sqlite.log 2>&1 \
    && make -j "$jobs" sqlite3.c >>sqlite.log 2>&1) || { tail -30 "$work/b/sqlite/sqlite.log" >&2; return 1; }
  (cd "$work/b/sqlite" && "${emnode[@]}" emcc $dep_cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -c sqlite3.c -o sqlite3.o && emar rcs libsqlite3.a sqlite3.o) || return 1
  cp "$work/b/sqlite/libsqlite3.a" "$stage/lib/" && cp "$work/b/sqlite/sqlite3.h" "$stage/include/"
}

step() { # library: builds it unless this very recipe already built it into the partial prefix
  local stamp="$stage/.built/$1" recipe
  recipe="$(declare -f "lib_$1" | sha256sum | cut -c1-16)"
  if [ "$(cat "$stamp" 2>/dev/null)" = "$recipe" ]; then return 0; fi
  local t=$SECONDS
  "lib_$1" || { echo "web.sh: $1 failed to build; its log is under $work/b" >&2; return 1; }
  mkdir -p "$stage/.built" && echo "$recipe" >"$stamp"
  say "  $1 built ($(( SECONDS - t )) s)"
}

write_pcs() {
  mkdir -p "$stage/lib/pkgconfig"
  write_pc sqlite3 3.40.1 "-I$stage/include" "-L$stage/lib -lsqlite3"
  write_pc SDL2_image 2.6.3 "-I$stage/include/SDL2" "-L$stage/lib -lSDL2_image" sdl2
  write_pc SDL2_ttf 2.20.1 "-I$stage/include/SDL2" "-L$stage/lib -lSDL2_ttf" "sdl2 freetype2 harfbuzz"
  write_pc openal 1.19 "" "-lopenal"
  # The static libraries below do not name what they need themselves.
  sed -i 's/^Libs:.*/& -lexpat -lfreetype/' "$stage/lib/pkgconfig/fontconfig.pc"
  # HarfBuzz names -pthread, which would turn threads on in the link.
  sed -i 's/-pthread//g' "$stage/lib/pkgconfig/harfbuzz.pc"
}
# <<< recipes

build_deps() {
  fetch_sources
  # The partial prefix and the work folder are keyed by the versions and switches only, so that
  # a build interrupted or changed in one library resumes with the others kept.
  local base
  base="$(printf '%s\n' "${packages[@]}" "$emcc_version" "$dep_cflags" | sha256sum | cut -c1-16)"
  work="$cache/work-$base"
  stage="$cache/partial-$base"
  mkdir -p "$work/b" "$stage/lib/pkgconfig" "$stage/include"
  export PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig:$stage/share/pkgconfig"
  export EM_PKG_CONFIG_PATH="$PKG_CONFIG_LIBDIR"
  local started=$SECONDS
  say "building the libraries into $prefix (several minutes, once per key)"
  # SDL2 configures slowly under node and depends on nothing: it runs beside the others.
  local half=$(( jobs > 2 ? jobs / 2 : 1 ))
  ( jobs=$half; step sdl2 && step sdl2_image ) &
  local sdl_pid=$!
  local failed=0
  ( jobs=$(( jobs - half > 0 ? jobs - half : 1 ))
    step ogg && step vorbis && step pugixml && step json \
      && step sqlite && step freetype && step harfbuzz && step fribidi && step expat && step fontconfig ) || failed=1
  wait "$sdl_pid" || failed=1
  [ $failed -eq 0 ] || die "a library failed to build"
  step sdl2_ttf || die "a library failed to build"
  write_pcs
  rm -rf "$prefix"
  cp -a "$stage" "$prefix"
  rm -rf "$prefix/.built"
  # The pkg-config and CMake files name the folder they were built in.
  grep -rlI "$stage" "$prefix" 2>/dev/null | xargs -r sed -i "s#$stage#$prefix#g"
  touch "$prefix/.complete"
  # The sources and build folders are not needed once the prefix is complete.
  rm -rf "$work"
  say "libraries built in $(( SECONDS - started )) s"
}

if [ -f "$prefix/.complete" ]; then
  say "libraries from the cache $prefix"
else
  build_deps
fi
echo "$prefix" >"$cache/last-prefix"
[ $deps_only -eq 1 ] && exit 0

# --- the game ----------------------------------------------------------------------------------
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
export EM_PKG_CONFIG_PATH="$PKG_CONFIG_LIBDIR"
export BANANORBIT_WEB_PREFIX="$prefix"
cd "$root"
say "building the game (web preset)"
mkdir -p build
NODE_OPTIONS=--no-experimental-fetch cmake --preset web -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" >build/web-configure.log 2>&1 \
  || { tail -30 build/web-configure.log >&2; die "configuring the web build failed"; }
NODE_OPTIONS=--no-experimental-fetch cmake --build --preset web -j "$jobs" || die "building the web game failed"
site="$root/build/web/site"
[ -f "$site/index.html" ] || die "the build made no page in $site"
say "page built in $site"
[ $serve -eq 1 ] || exit 0

say "serving the game at http://127.0.0.1:$port/ (Ctrl-C stops it)"
exec python3 "$root/tools/web/serve.py" --port "$port" "$site"
