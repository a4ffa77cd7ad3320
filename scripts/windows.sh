#!/usr/bin/env bash
# Builds Zarn for 64-bit Windows from a Debian 12 machine, and tries it under Wine.
#
#   bash scripts/windows.sh          everything: tools, toolkit, libraries, the program, then the
#                                    portable folder, its zip and the installer in dist/
#   bash scripts/windows.sh test     the Windows build tried under Wine (after the above)
#   bash scripts/windows.sh deps     only the toolkit and the libraries (into the cache)
#   bash scripts/windows.sh zarn     only the program (the cache must be ready)
#   bash scripts/windows.sh dist     only the folder, the zip and the installer (the program built)
#   bash scripts/windows.sh qtbase   one dependency only (qtbase, libjpeg, libuemf, json,
#                                    gtest, runtime), even if it is in the cache
#
# The toolkit (QtCore, QtGui, QtWidgets, QtPrintSupport, QtTest, the windows and
# offscreen platform plugins, the windows style), libjpeg and libuemf are built from Debian's
# own source packages, of the versions installed for the Linux build, and installed into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/zarn/qt-<version>-<hash of the steps that build them>
# so that a second run finds them there and builds nothing again. The program goes to
# build-windows/ in the checkout.
#
# Variables: ZARN_WINDOWS_PREFIX (another folder for the dependencies), ZARN_JOBS (parallel
# jobs, default: the number of cores), ZARN_KEEP_WORK=1 (keep the sources and build trees of the
# dependencies after a successful build), ZARN_WINEPREFIX (Wine's folder, default: in the cache).
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
stage=${1:-all}
case "$stage" in
  all | deps | zarn | dist | test | qtbase | libjpeg | libuemf | json | gtest | runtime) ;;
  *) echo "Étape inconnue : $stage (all, deps, zarn, dist, test ou une dépendance)" >&2; exit 2 ;;
esac

toolchain=$checkout/cmake/mingw-w64.cmake
triple=x86_64-w64-mingw32
jobs=${ZARN_JOBS:-$(nproc)}
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Messages, logs, the packages the machine lacks, the marks of the steps done, Debian's sources.
# shellcheck source=scripts/debian-deps.sh
. scripts/debian-deps.sh

# --- Tools ------------------------------------------------------------------------------------

packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev xz-utils file nasm
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 nsis zip unzip
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libjpeg62-turbo-dev libuemf-dev
  nlohmann-json3-dev googletest qt6-translations-l10n fonts-liberation fonts-liberation2
  xvfb xauth xdotool imagemagick
)

install_tools

qt_deb_version=$(installed_version qt6-base-dev)   # 6.4.2+dfsg-10
qt_version=${qt_deb_version%%+*}
qt_version=${qt_version#*:}
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/zarn

# The dependencies are built with a copy of the toolchain kept in their folder, which the toolkit's
# installed CMake files name: the checkout may move or go.
cross_cmake() {
  nice -n 19 cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/share/zarn/mingw-w64.cmake" \
    -DZARN_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

# --- The toolkit --------------------------------------------------------------------------------

host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

build_qtbase() {
  is_done qtbase && return
  # Tablet events need the wintab headers, which Debian's source leaves out. The windows
  # platform plugin needs OpenGL (desktop GL: no ANGLE, no dynamic loading).
  build_qtbase_for Windows cross_cmake -DBUILD_SHARED_LIBS=ON -DFEATURE_testlib=ON \
    -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON -DINPUT_opengl=desktop
  mark_done qtbase
}

# --- Libraries ------------------------------------------------------------------------------

build_libjpeg() {
  is_done libjpeg && return
  build_libjpeg_for Windows cross_cmake -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
  mark_done libjpeg
}

build_libuemf() {
  is_done libuemf && return
  # Windows' C library has no iconv: a small one for the conversions libuemf makes goes in.
  build_libuemf_for Windows cross_cmake "$checkout/scripts/windows"
  mark_done libuemf
}

# nlohmann-json is headers only: Debian's copy, with its CMake package, goes into the prefix
# (whose paths are relative to where they lie).
install_json() {
  is_done json && return
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  mark_done json
}

build_gtest() {
  is_done gtest && return
  local build=$work/build/googletest
  rm -rf "$build"
  say "Construction de GoogleTest pour Windows"
  logged "$work/gtest.log" cross_cmake -S /usr/src/googletest -B "$build" -DBUILD_GMOCK=ON \
    -Dgtest_disable_pthreads=OFF
  logged "$work/gtest.log" nice -n 19 cmake --build "$build" --parallel "$jobs"
  logged "$work/gtest.log" nice -n 19 cmake --install "$build"
  mark_done gtest
}

# MinGW's own DLLs, which every program built here needs, beside the toolkit's.
install_runtime() {
  is_done runtime && return
  local dll
  mkdir -p "$prefix/bin"
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$($triple-g++-posix -print-file-name="$dll")" "$prefix/bin/"
  done
  mark_done runtime
}

# The sources' entries, the folders, and the toolchain's copy the dependencies are built with.
prepare_prefix() {
  ensure_deb_src
  mkdir -p "$prefix/share/zarn" "$work"
  cp "$toolchain" "$prefix/share/zarn/mingw-w64.cmake"
}

build_deps() {
  if is_done all; then
    say "Qt et les bibliothèques pour Windows sont déjà dans $prefix"
    return
  fi
  prepare_prefix
  build_libjpeg
  build_libuemf
  install_json
  install_runtime
  build_gtest
  build_qtbase
  mark_done all
  if [ "${ZARN_KEEP_WORK:-0}" != 1 ]; then rm -rf "$work"; fi
  say "Qt et les bibliothèques pour Windows : $prefix ($(du -sh "$prefix" | cut -f1))"
}

# The folder of the dependencies is named by a hash of the steps above that build them (and of
# what they read: the toolchain, scripts/windows/, the Debian versions of the sources), so that a
# change to any of them builds anew and a change elsewhere in this script does not.
hash=$( (declare -f cross_cmake build_qtbase_for build_qtbase build_libjpeg_for build_libjpeg \
  build_libuemf_for build_libuemf install_json build_gtest install_runtime prepare_prefix build_deps
  cat "$toolchain" scripts/windows/iconv.c scripts/windows/iconv.h
  for p in qt6-base-dev libjpeg62-turbo-dev libuemf-dev googletest; do
    echo "$p $(installed_version "$p")"
  done) | sha256sum | cut -c1-12)
prefix=${ZARN_WINDOWS_PREFIX:-$cache_root/qt-$qt_version-$hash}
work=$prefix.work
export ZARN_WINDOWS_PREFIX=$prefix

# --- The program --------------------------------------------------------------------------------

# The programs the build runs (zarn-cli for the examples, zarn-icon, the tests) run under Wine,
# through a launcher in the build folder that finds the DLLs in the cache, so that a later
# "cmake --build build-windows" works without this script.
write_wine_launcher() {
  local wineprefix=${ZARN_WINEPREFIX:-$cache_root/wine} winepath
  winepath="Z:$(echo "$prefix/bin" | tr / "\\\\")"
  mkdir -p build-windows
  cat >build-windows/wine-run <<EOF
#!/bin/sh
# Runs a Windows program of this build under Wine, with the toolkit's DLLs.
export WINEPREFIX='$wineprefix' WINEDEBUG=-all WINEPATH='$winepath'
export WINEDLLOVERRIDES='mscoree,mshtml='
exec wine "\$@"
EOF
  chmod +x build-windows/wine-run
  if [ ! -d "$wineprefix" ]; then
    say "Création du préfixe Wine $wineprefix"
    WINEPREFIX=$wineprefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' wineboot --init \
      >/dev/null 2>&1 || true
  fi
}

build_zarn() {
  if ! is_done all; then
    echo "Qt pour Windows manque dans $prefix : lancer d'abord « bash scripts/windows.sh deps »" >&2
    exit 1
  fi
  write_wine_launcher
  local t0
  t0=$(date +%s)
  # The icon is drawn by the Linux build's zarn-icon (the toolkit's SVG module is not built for
  # Windows: the programs do not need it).
  say "zarn-icon pour Linux (build/)"
  nice -n 19 cmake -S . -B build >/dev/null
  nice -n 19 cmake --build build --parallel "$jobs" --target zarn-icon zarn-cli >/dev/null
  say "Configuration de Zarn pour Windows (build-windows/)"
  nice -n 19 cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DZARN_WINDOWS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$checkout/build-windows/wine-run" -DCMAKE_BUILD_TYPE=Release -DZARN_BUILD_BENCH=OFF \
    -DJPEG_ROOT="$prefix" -DGTest_ROOT="$prefix" -DZARN_HOST_ICON_TOOL="$checkout/build/zarn-icon"
  if ! nice -n 19 cmake --build build-windows --parallel "$jobs" -- -k 0; then
    echo "La construction de Zarn pour Windows a échoué (voir ci-dessus)" >&2
    exit 1
  fi
  say "Zarn construit pour Windows en $(elapsed "$t0")"
  say "Essai sous Wine : zarn-cli check examples/verin-double-effet.json"
  QT_QPA_PLATFORM=offscreen build-windows/wine-run build-windows/zarn-cli.exe check \
    examples/verin-double-effet.json
}

# --- The portable folder, its zip and the installer -----------------------------------------------

version=$(sed -n 's/^project(Zarn .*VERSION \([0-9.]*\)).*/\1/p' CMakeLists.txt)
dist_name=zarn-$version-windows-x64
dist_dir=dist/$dist_name

# The DLLs a program needs that are not Windows' own, found in the toolkit's folder, and theirs.
gather_dlls() {
  local into=$1 queue=() seen=" " name found
  shift
  for name in "$@"; do queue+=("$name"); done
  while [ ${#queue[@]} -ne 0 ]; do
    name=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
      case "$seen" in *" ${dll,,} "*) continue ;; esac
      seen+="${dll,,} "
      found=$(find "$prefix/bin" -maxdepth 1 -iname "$dll" -print -quit)
      [ -n "$found" ] || continue
      cp "$found" "$into/"
      queue+=("$found")
    done < <($triple-objdump -p "$name" | sed -n 's/^[[:space:]]*DLL Name: //p')
  done
}

make_dist() {
  [ -e build-windows/zarn.exe ] || { echo "Zarn pour Windows n'est pas construit : lancer d'abord « bash scripts/windows.sh zarn »" >&2; exit 1; }
  say "Dossier portable $dist_dir"
  rm -rf "$dist_dir" "dist/$dist_name.zip" "dist/zarn-$version-setup.exe"
  mkdir -p "$dist_dir"/{platforms,styles,translations,fonts,exemples}
  cp build-windows/zarn.exe build-windows/zarn-cli.exe "$dist_dir/"
  $triple-strip "$dist_dir"/*.exe
  cp "$prefix"/plugins/platforms/{qwindows,qoffscreen}.dll "$dist_dir/platforms/"
  cp "$prefix"/plugins/styles/qwindowsvistastyle.dll "$dist_dir/styles/"
  gather_dlls "$dist_dir" "$dist_dir"/*.exe "$dist_dir"/platforms/*.dll "$dist_dir"/styles/*.dll
  # Without their symbols: a third of the size.
  $triple-strip --strip-unneeded "$dist_dir"/*.dll "$dist_dir"/*/*.dll
  # Qt's own French texts (dialog buttons), the same file as on Linux.
  cp /usr/share/qt6/translations/qtbase_fr.qm "$dist_dir/translations/"
  # zarn-cli draws its pictures without a screen, with these faces: the same pictures as on Linux.
  cp /usr/share/fonts/truetype/liberation2/LiberationSans-{Regular,Bold,Italic,BoldItalic}.ttf \
    "$dist_dir/fonts/"
  # The narrow cut keeps the menu bar within 1024 pixels where the window has no Windows face.
  cp /usr/share/fonts/truetype/liberation/LiberationSansNarrow-{Regular,Bold}.ttf "$dist_dir/fonts/"
  cp /usr/share/doc/fonts-liberation2/copyright "$dist_dir/fonts/LICENCE.txt"
  cp build-windows/examples/*.zrw "$dist_dir/exemples/"
  # The toolkit finds its plugins, translations and fonts beside the programs.
  printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nLibraries = .\r\nTranslations = translations\r\n' \
    >"$dist_dir/qt.conf"
  sed 's/$/\r/' scripts/windows/LISEZMOI.txt >"$dist_dir/LISEZMOI.txt"
  # The same bytes for the same build: every file dated from the last commit.
  local stamp
  stamp=$(git log -1 --format=%cI 2>/dev/null || date -u +%FT%TZ)
  find "$dist_dir" -exec touch -d "$stamp" {} +
  (cd dist && find "$dist_name" -print | LC_ALL=C sort | zip -q -X -9 "$dist_name.zip" -@)
  say "Installateur dist/zarn-$version-setup.exe"
  logged dist/makensis.log makensis -V2 -DVERSION="$version" -DSOURCE="$checkout/$dist_dir" \
    -DICON="$checkout/build-windows/icon/zarn.ico" -DOUTFILE="$checkout/dist/zarn-$version-setup.exe" \
    scripts/windows/installer.nsi
  rm -f dist/makensis.log
  say "dist/$dist_name.zip ($(du -h "dist/$dist_name.zip" | cut -f1)), dist/zarn-$version-setup.exe ($(du -h "dist/zarn-$version-setup.exe" | cut -f1))"
}

case "$stage" in
  all) build_deps; build_zarn; make_dist ;;
  deps) build_deps ;;
  zarn) build_zarn ;;
  dist) make_dist ;;
  test) bash scripts/windows/test.sh "$prefix" "$dist_dir" "dist/zarn-$version-setup.exe" ;;
  *)
    prepare_prefix
    rm -f "$(done_mark "$stage")" "$(done_mark all)"
    case "$stage" in
      qtbase) build_qtbase ;; libjpeg) build_libjpeg ;;
      libuemf) build_libuemf ;; json) install_json ;; gtest) build_gtest ;;
      runtime) install_runtime ;;
    esac
    ;;
esac
