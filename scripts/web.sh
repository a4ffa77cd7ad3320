#!/usr/bin/env bash
# Builds the toolkit for WebAssembly (to run Zarn in a browser) from a Debian 12 machine.
#
#   bash scripts/web.sh deps     the toolkit and the libraries, into the cache
#   bash scripts/web.sh check    a small program built against the cache, shown in headless
#                                Chromium; its picture goes to build-web-check/essai.png
#   bash scripts/web.sh qtbase   one dependency only (qtbase, libjpeg, libuemf), even if it is in
#                                the cache
#
# The toolkit (QtCore, QtGui, QtWidgets, QtPrintSupport and the wasm platform plugin, static
# libraries as the toolkit always is for WebAssembly), libjpeg and libuemf are built with Debian's
# emscripten from Debian's own source packages, of the versions installed for the Linux build
# (the source entries apt-get source needs are added if the machine has none), and installed into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/zarn/qt-<version>-wasm-<hash of the steps that build them>
# so that a second run finds them there and builds nothing again. A stopped build goes on where it
# was.
#
# Debian's emscripten is 3.1.6; Qt 6.4 asks for 3.1.14 and its configuration says so (a warning,
# not an error, as is the one that a toolkit without accessibility is not supported). What is
# built here is what was seen to build with 3.1.6, with no other warning than CMake's own notes.
# Seen on Debian 12 with 8 jobs: Qt configured in about 2 min 15 s and built in about 2 min 15 s,
# libjpeg and libuemf in half a minute; the whole first run about 5 minutes; the folder 68 MB
# (the sources and build trees, about 780 MB, are removed at the end). A small Widgets program
# linked against it gives a .wasm of 12 MB and a .js of 240 kB, and Debian's Chromium (156),
# headless, shows its French label (the check below, half a minute).
#
# A program built against this toolkit needs, as this script's own steps do:
#   EMSDK=<folder>/share/zarn/emsdk NODE_PATH=/usr/share/nodejs
#   <folder>/bin/qt-cmake -G Ninja -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=<host cmake> ...
#
# Variables: ZARN_WEB_PREFIX (another folder for the dependencies), ZARN_JOBS (parallel jobs,
# default: the number of cores, at most 8), ZARN_KEEP_WORK=1 (keep the sources and build trees of
# the dependencies after a successful build).
set -euo pipefail
cd "$(dirname "$0")/.."
stage=${1:-deps}
case "$stage" in
  deps | check | qtbase | libjpeg | libuemf) ;;
  *) echo "Étape inconnue : $stage (deps, check ou une dépendance : qtbase, libjpeg, libuemf)" >&2; exit 2 ;;
esac

cores=$(nproc)
jobs=${ZARN_JOBS:-$((cores < 8 ? cores : 8))}
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Messages, logs, the packages the machine lacks, the marks of the steps done, Debian's sources.
# shellcheck source=scripts/debian-deps.sh
. scripts/debian-deps.sh

# --- Tools ------------------------------------------------------------------------------------

# The host's toolkit (qt6-base-dev-tools: moc, rcc, uic; qt6-base-dev: their CMake files) runs
# the toolkit's own generators during the WebAssembly build.
packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev xz-utils file
  emscripten qt6-base-dev qt6-base-dev-tools libjpeg62-turbo-dev libuemf-dev
)

install_tools

qt_deb_version=$(installed_version qt6-base-dev)   # 6.4.2+dfsg-10
qt_version=${qt_deb_version%%+*}
qt_version=${qt_version#*:}
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/zarn
emscripten_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# emcc's last link step runs a script under Node that needs Debian's node-acorn. Debian's own
# Node looks in /usr/share/nodejs; a Node from elsewhere (such as NodeSource's, which replaces
# it) does not, and every link of a program stops on "Cannot find module 'acorn'".
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The toolkit's build (and any program built against it) looks for emscripten in the folder
# $EMSDK names, laid out as emscripten's own SDK is: a .emscripten file naming the folder of emcc
# and of its CMake toolchain. Debian's emscripten has no such folder, so a small one in the prefix
# points at Debian's. Without it, configure stops with "Can't find an Emscripten SDK!". The
# toolchain, read through that folder by a program's build, finds its own folder by emranlib.py
# beside it (else: "Could not locate the Emscripten compiler toolchain directory!").
write_emsdk() {
  local emsdk=$prefix/share/zarn/emsdk
  mkdir -p "$emsdk/emscripten"
  echo "EMSCRIPTEN_ROOT = 'emscripten'" >"$emsdk/.emscripten"
  ln -sfn /usr/bin/emcc "$emsdk/emscripten/emcc"
  ln -sfn /usr/share/emscripten/cmake "$emsdk/emscripten/cmake"
  ln -sfn /usr/share/emscripten/emranlib.py "$emsdk/emscripten/emranlib.py"
}

# The dependencies are built with emscripten's own CMake toolchain (emcc, em++, emar).
wasm_cmake() {
  EMSDK=$prefix/share/zarn/emsdk nice -n 19 cmake -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

# --- The toolkit --------------------------------------------------------------------------------

host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

build_qtbase() {
  is_done qtbase && return
  # wasm-emscripten is the toolkit's name for this target; the toolkit is static there. Testlib
  # is left out: Zarn's tests use GoogleTest. The build of everything configured gives Core,
  # Gui, Widgets, PrintSupport, OpenGL (ES 2 and 3, over WebGL), the wasm platform plugin and
  # the image plugins (gif, ico, jpeg).
  build_qtbase_for WebAssembly wasm_cmake -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
    -DBUILD_SHARED_LIBS=OFF -DFEATURE_testlib=OFF
  mark_done qtbase
}

# --- Libraries ------------------------------------------------------------------------------

build_libjpeg() {
  is_done libjpeg && return
  # No SIMD: its code is x86 and Arm assembly. CMake's measure of the sizes of size_t and
  # unsigned long reads 7 from emscripten's output (then jchuff.c stops on "use of undeclared
  # identifier 'BIT_BUF_SIZE'"): both are 4 bytes in 32-bit WebAssembly, given here.
  build_libjpeg_for WebAssembly wasm_cmake -DWITH_SIMD=OFF \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  mark_done libjpeg
}

build_libuemf() {
  is_done libuemf && return
  # Emscripten's C library has the iconv libuemf's text conversions use.
  build_libuemf_for WebAssembly wasm_cmake
  mark_done libuemf
}

build_deps() {
  if is_done all; then
    say "Qt et les bibliothèques pour WebAssembly sont déjà dans $prefix"
    return
  fi
  prepare_prefix
  build_libjpeg
  build_libuemf
  build_qtbase
  mark_done all
  if [ "${ZARN_KEEP_WORK:-0}" != 1 ]; then rm -rf "$work"; fi
  say "Qt et les bibliothèques pour WebAssembly : $prefix ($(du -sh "$prefix" | cut -f1))"
}

prepare_prefix() {
  ensure_deb_src
  mkdir -p "$prefix" "$work"
  write_emsdk
}

# The folder of the dependencies is named by a hash of the steps above that build them (and of
# what they read: the Debian versions of the sources and of emscripten), so that a change to any
# of them builds anew and a change elsewhere in this script does not.
hash=$( (declare -f write_emsdk wasm_cmake build_qtbase_for build_qtbase build_libjpeg_for \
  build_libjpeg build_libuemf_for build_libuemf prepare_prefix build_deps
  for p in qt6-base-dev libjpeg62-turbo-dev libuemf-dev emscripten; do
    echo "$p $(installed_version "$p")"
  done) | sha256sum | cut -c1-12)
prefix=${ZARN_WEB_PREFIX:-$cache_root/qt-$qt_version-wasm-$hash}
work=$prefix.work
export ZARN_WEB_PREFIX=$prefix

# --- The check in a browser ---------------------------------------------------------------------

# Builds scripts/web/check against the cache and loads its page in headless Chromium, whose
# WebGL runs in software (SwiftShader). The picture it takes must show the toolkit's screen (its
# window grey, 239 239 239, where the page alone is white with a loading logo or an error text)
# with a text on it (more than two colours).
check_in_browser() {
  if ! is_done all; then
    echo "Qt pour WebAssembly manque dans $prefix : lancer d'abord « bash scripts/web.sh deps »" >&2
    exit 1
  fi
  packages=(chromium imagemagick python3)
  install_tools
  local build=build-web-check log=build-web-check/essai.log server port=8765 colours corner
  export EMSDK=$prefix/share/zarn/emsdk
  mkdir -p "$build"
  : >"$log"
  logged "$log" nice -n 19 "$prefix/bin/qt-cmake" -G Ninja -S scripts/web/check -B "$build" \
    -DCMAKE_BUILD_TYPE=Release -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake"
  logged "$log" nice -n 19 cmake --build "$build" --parallel "$jobs"
  say "essai.wasm : $(du -h "$build/essai.wasm" | cut -f1), essai.js : $(du -h "$build/essai.js" | cut -f1)"
  rm -f "$build/essai.png"
  python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build" >/dev/null 2>&1 &
  server=$!
  sleep 1
  timeout 120 chromium --headless=new --no-sandbox --use-angle=swiftshader \
    --enable-unsafe-swiftshader --window-size=800,600 --virtual-time-budget=20000 \
    --screenshot="$build/essai.png" "http://127.0.0.1:$port/essai.html" >>"$log" 2>&1 || true
  kill "$server"
  [ -s "$build/essai.png" ] || fail "capture de la page" "$log"
  colours=$(identify -format '%k' "$build/essai.png")
  corner=$(convert "$build/essai.png" -format '%[pixel:p{5,5}]' info:)
  if [ "$corner" != "srgb(239,239,239)" ] || [ "$colours" -lt 3 ]; then
    echo "La page ne montre pas le programme (coin $corner, $colours couleurs) : voir $build/essai.png et $log" >&2
    exit 1
  fi
  say "La page montre le programme : $build/essai.png"
}

case "$stage" in
  deps) build_deps ;;
  check) check_in_browser ;;
  *)
    prepare_prefix
    rm -f "$(done_mark "$stage")" "$(done_mark all)"
    case "$stage" in
      qtbase) build_qtbase ;; libjpeg) build_libjpeg ;; libuemf) build_libuemf ;;
    esac
    ;;
esac
