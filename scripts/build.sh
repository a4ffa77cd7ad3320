#!/usr/bin/env bash
# Configures and builds one flavour of the project: "release" (build/) or "sanitize" (build-sanitize/),
# whole or only the targets named after it.
#   bash scripts/build.sh [release|sanitize] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
case "$flavour" in
  release)  dir=build;          extra=() ;;
  sanitize) dir=build-sanitize; extra=(-DZARN_SANITIZE=ON -DZARN_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  *) echo "Variante inconnue : $flavour (release ou sanitize)" >&2; exit 2 ;;
esac
# ZARN_WERROR=ON (set by scripts/test.sh, hence CI) makes every warning an error.
cmake -S . -B "$dir" -G Ninja -DZARN_WERROR="${ZARN_WERROR:-OFF}" "${extra[@]}" >/dev/null
# Targets may be named after the flavour ("zarn examples": what the window needs, no tests).
shift || true
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
