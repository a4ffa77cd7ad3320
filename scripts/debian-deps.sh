# shellcheck shell=bash disable=SC2154
# Helpers of the scripts that build Zarn's dependencies from Debian's sources into the cache
# (scripts/windows.sh, scripts/web.sh): messages, logs, the packages the machine lacks, the marks
# of the steps done, Debian's sources. Sourced: the script sets $packages and $sudo, and $prefix
# and $work before a step runs.

say() { echo "== $*"; }
# Stops on a failed step, with the end of its log.
fail() {
  echo "Échec : $1 (journal : $2)" >&2
  tail -n 30 "$2" >&2
  exit 1
}
# Runs a step with its output in a log.
logged() {
  local log=$1
  shift
  "$@" >>"$log" 2>&1 || fail "$*" "$log"
}
elapsed() { echo "$(($(date +%s) - $1)) s"; }

install_tools() {
  local missing=() p t0
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -ne 0 ]; then
    t0=$(date +%s)
    say "Installation de : ${missing[*]}"
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
    say "Paquets installés en $(elapsed "$t0")"
  fi
}

# apt-get source needs deb-src entries: add them for the suites the machine already uses, in the
# same form as its own list (deb822 .sources or one-line .list).
ensure_deb_src() {
  if grep -rqsE '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  say "Ajout des sources Debian (deb-src) pour apt-get source"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    if grep -q '^URIs:.*/debian' "$f"; then
      # Every stanza of a .sources file, with its Types: line turned to deb-src.
      sed -n -e 's/^Types:.*/Types: deb-src/' -e '/^\(Types\|URIs\|Suites\|Components\|Signed-By\):/p' -e '/^$/p' "$f" |
        $sudo tee /etc/apt/sources.list.d/zarn-deb-src.sources >/dev/null
      $sudo apt-get update -q
      return
    fi
  done
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/zarn-deb-src.list >/dev/null
    $sudo apt-get update -q
    return
  fi
  # shellcheck source=/dev/null
  . /etc/os-release
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$VERSION_CODENAME" "$VERSION_CODENAME" | $sudo tee /etc/apt/sources.list.d/zarn-deb-src.sources >/dev/null
  $sudo apt-get update -q
}

# The version of the source package a binary package was built from (a rebuilt binary package
# may carry a "+b1" that no source package has).
installed_version() { dpkg-query -W -f='${source:Version}' "$1"; }

# Each dependency leaves a mark in the prefix once installed.
done_mark() { echo "$prefix/.fait-$1"; }
is_done() { [ -e "$(done_mark "$1")" ]; }
mark_done() { touch "$(done_mark "$1")"; }

# Unpacks Debian's source package $1 of version $2 into $work and prints the folder.
debian_source() {
  local src=$1 version=$2 dir
  mkdir -p "$work/src"
  dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$src-*" -print -quit)
  if [ -z "$dir" ]; then
    (cd "$work/src" && apt-get source -q --only-source "$src=$version" >"$work/$src.source.log" 2>&1) ||
      fail "apt-get source $src=$version" "$work/$src.source.log"
    dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$src-*" -print -quit)
  fi
  echo "$dir"
}

# Builds Debian's qtbase source into $prefix for the platform named $1 (in the messages), with
# the CMake wrapper $2 (its toolchain, prefix and build type) and the platform's own options $3...
# The options here are the smallest toolkit Zarn's programs need: no SQL (Debian's source leaves
# out the bundled sqlite its default driver is built from), no network, D-Bus, concurrent, XML,
# accessibility; the bundled copies of the image, font and text libraries, since the machine's
# are for Linux. The host's tools (moc, rcc, uic) run during the build. Reads $qt_deb_version,
# $qt_version and $host_cmake.
build_qtbase_for() {
  local platform=$1 cmake_wrapper=$2 src build t0
  shift 2
  src=$(debian_source qt6-base "$qt_deb_version")
  build=$work/build/qtbase
  mkdir -p "$build"
  # A build that was stopped goes on where it was: the folder is configured only once.
  if [ ! -e "$build/build.ninja" ]; then
    say "Configuration de Qt $qt_version pour $platform"
    t0=$(date +%s)
    logged "$build/configure.log" "$cmake_wrapper" -S "$src" -B "$build" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
      -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
      -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
      -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_accessibility=OFF \
      -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
      -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
      -DFEATURE_system_doubleconversion=OFF "$@"
    say "Qt configuré en $(elapsed "$t0")"
  fi
  t0=$(date +%s)
  nice -n 19 cmake --build "$build" --parallel "$jobs"
  say "Qt construit en $(elapsed "$t0")"
  logged "$build/install.log" nice -n 19 cmake --install "$build"
}

# Builds Debian's libjpeg-turbo source into $prefix for the platform $1, with the CMake wrapper
# $2 and the platform's own options $3...: the libjpeg 6.2 interface, as on Debian, as a static
# library (no DLL or side module to carry along).
build_libjpeg_for() {
  local platform=$1 cmake_wrapper=$2 src build
  shift 2
  src=$(debian_source libjpeg-turbo "$(installed_version libjpeg62-turbo-dev)")
  build=$work/build/libjpeg
  rm -rf "$build"
  say "Construction de libjpeg pour $platform"
  logged "$work/libjpeg.log" "$cmake_wrapper" -S "$src" -B "$build" -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_JPEG8=OFF -DWITH_TURBOJPEG=OFF "$@"
  logged "$work/libjpeg.log" nice -n 19 cmake --build "$build" --parallel "$jobs"
  logged "$work/libjpeg.log" nice -n 19 cmake --install "$build"
}

# Builds Debian's libuemf source into $prefix for the platform $1, with the CMake wrapper $2:
# only the library, static (Debian's build adds test programs). $3, if given, is a folder with an
# iconv.c and iconv.h for a C library that has no iconv.
build_libuemf_for() {
  local platform=$1 cmake_wrapper=$2 iconv_dir=${3:-} src build
  src=$(debian_source libuemf "$(installed_version libuemf-dev)")
  build=$work/build/libuemf
  rm -rf "$build"
  say "Construction de libuemf pour $platform"
  mkdir -p "$build"
  cat >"$build/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(uemf C)
set(names uemf uemf_print uemf_endian uemf_safe uemf_utf uwmf uwmf_print uwmf_endian upmf upmf_print)
list(TRANSFORM names PREPEND "$src/" OUTPUT_VARIABLE sources)
list(TRANSFORM sources APPEND .c)
add_library(uemf STATIC \${sources})
target_include_directories(uemf PRIVATE "$src")
if(ZARN_ICONV_DIR)
  target_sources(uemf PRIVATE "\${ZARN_ICONV_DIR}/iconv.c")
  target_include_directories(uemf PRIVATE "\${ZARN_ICONV_DIR}")
endif()
file(GLOB headers "$src/*.h")
install(TARGETS uemf ARCHIVE DESTINATION lib)
install(FILES \${headers} DESTINATION include)
EOF
  logged "$work/libuemf.log" "$cmake_wrapper" -S "$build" -B "$build/b" -DZARN_ICONV_DIR="$iconv_dir"
  logged "$work/libuemf.log" nice -n 19 cmake --build "$build/b" --parallel "$jobs"
  logged "$work/libuemf.log" nice -n 19 cmake --install "$build/b"
}
