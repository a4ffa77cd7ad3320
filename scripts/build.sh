#!/usr/bin/env bash
# Configures and builds one flavour of the project: "release" (build/) or "sanitize" (build-sanitize/).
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
cmake --build "$dir" --parallel "$(nproc)"
