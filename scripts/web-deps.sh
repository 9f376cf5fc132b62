#!/usr/bin/env bash
# Builds the web target's libraries with emcc from Debian's source packages into a cache
# folder outside the clone: ${MW_WEB_DEPS:-$HOME/.cache/marrowick-web}/prefix.
# Each package is built once per Debian version (a stamp per package and version);
# a later run only rebuilds what changed. JOBS=N to set the parallelism (default nproc).
#   bash scripts/web-deps.sh            build what is missing
#   bash scripts/web-deps.sh --print    print the prefix and stop
set -euo pipefail
DEPS="${MW_WEB_DEPS:-$HOME/.cache/marrowick-web}"
PREFIX="$DEPS/prefix"
if [ "${1:-}" = "--print" ]; then echo "$PREFIX"; exit 0; fi
SRC="$DEPS/src"
BLD="$DEPS/build"
STAMPS="$PREFIX/.stamps"
JOBS="${JOBS:-$(nproc)}"
# Debian's emscripten runs its JS tools with the system node, whose modules live here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
mkdir -p "$SRC" "$BLD" "$PREFIX/include" "$PREFIX/lib" "$STAMPS"

command -v emcmake >/dev/null || { echo "web-deps: emcc not found (apt-get install emscripten)" >&2; exit 1; }

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# apt-get source needs a deb-src entry for the suites the machine installs from.
ensure_deb_src() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && return 0
  local list=/etc/apt/sources.list.d/marrowick-deb-src.sources
  echo "web-deps: adding Debian source entries ($list)"
  local suites
  suites="$(. /etc/os-release && echo "$VERSION_CODENAME $VERSION_CODENAME-updates")"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suites" | $SUDO tee "$list" >/dev/null
  $SUDO apt-get update -q
}

version_of() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }

# fetch PKG: unpacks the Debian source (patches applied) into $SRC/PKG/<dir>, prints <dir>.
fetch() {
  local pkg="$1" dir="$SRC/$1"
  if ! ls -d "$dir"/*/ >/dev/null 2>&1; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -q "$pkg" >"$dir.log" 2>&1) || { cat "$dir.log" >&2; return 1; }
  fi
  ls -d "$dir"/*/ | head -1
}

# Each build runs when its stamp (package and version) is missing.
built() { [ -f "$STAMPS/$1-$2" ]; }
mark() { rm -f "$STAMPS/$1"-*; touch "$STAMPS/$1-$2"; }

cmake_pkg() {  # cmake_pkg NAME SRC_DIR [cmake args...]
  local name="$1" src="$2"; shift 2
  local b="$BLD/$name"
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$b.configure.log" 2>&1 \
    || { tail -40 "$b.configure.log" >&2; return 1; }
  cmake --build "$b" -j"$JOBS" >"$b.build.log" 2>&1 || { tail -40 "$b.build.log" >&2; return 1; }
  cmake --install "$b" >/dev/null
  rm -rf "$b"
}

step() {  # step PKG FUNCTION: builds PKG with FUNCTION <source dir> when its version is new
  local pkg="$1" fn="$2" ver start
  ver="$(version_of "$pkg")"
  [ -n "$ver" ] || { echo "web-deps: no Debian source for $pkg" >&2; return 1; }
  ver="${ver//[:\/]/_}"
  if built "$pkg" "$ver"; then return 0; fi
  start=$(date +%s)
  echo "web-deps: $pkg $ver"
  local dir
  dir="$(fetch "$pkg")"
  "$fn" "$dir"
  mark "$pkg" "$ver"
  echo "web-deps: $pkg done in $(( $(date +%s) - start )) s"
  # The unpacked source is not needed once installed.
  rm -rf "${SRC:?}/$pkg" "$SRC/$pkg.log"
}

b_zlib() {
  # Its own configure: the cmake file wants the Windows resource the Debian source leaves out.
  local b="$BLD/zlib"
  rm -rf "$b" && cp -r "$1" "$b"
  (cd "$b" && emconfigure ./configure --static --prefix="$PREFIX" >configure.log 2>&1 \
    && emmake make -j"$JOBS" libz.a >make.log 2>&1 && emmake make install >install.log 2>&1) \
    || { tail -30 "$b"/*.log >&2; return 1; }
  rm -rf "$b"
}
b_freetype() {
  cmake_pkg freetype "$1" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}
b_harfbuzz() { cmake_pkg harfbuzz "$1" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF; }
b_sdl2() { cmake_pkg sdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON; }
b_sdl2_ttf() {
  cmake_pkg sdl2_ttf "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
}
b_sdl2_image() {
  # stb_image decodes PNG and JPEG; miniz and tiny_jpeg (in the same source) encode them.
  cmake_pkg sdl2_image "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF
}
b_sdl2_mixer() {
  # The game's sounds are Ogg Vorbis (stb_vorbis, in the same source) and WAVE.
  cmake_pkg sdl2_mixer "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}
b_sqlite3() {
  # The amalgamation is generated on the host (tclsh), then compiled with emcc.
  local b="$BLD/sqlite3"
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$1/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) \
    || { tail -30 "$b"/*.log >&2; return 1; }
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$PREFIX/include/"
  rm -rf "$b"
}
b_libzip() {
  cmake_pkg libzip "$1" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8
}
# Header-only: the headers of the Debian sources, nothing to compile.
b_nlohmann() { rm -rf "$PREFIX/include/nlohmann"; cp -r "$1/include/nlohmann" "$PREFIX/include/"; }
b_stb() { mkdir -p "$PREFIX/include/stb" && cp "$1"/stb_*.h "$PREFIX/include/stb/"; }
b_flatbuffers() { rm -rf "$PREFIX/include/flatbuffers"; cp -r "$1/include/flatbuffers" "$PREFIX/include/"; }

ensure_deb_src
T0=$(date +%s)
step zlib b_zlib
step freetype b_freetype
step harfbuzz b_harfbuzz
step libsdl2 b_sdl2
step libsdl2-ttf b_sdl2_ttf
step libsdl2-image b_sdl2_image
step libsdl2-mixer b_sdl2_mixer
step sqlite3 b_sqlite3
step libzip b_libzip
step nlohmann-json3 b_nlohmann
step flatbuffers b_flatbuffers
step libstb b_stb
echo "web-deps: ready in $PREFIX ($(( $(date +%s) - T0 )) s)"
