#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a normal build, then in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

echo "== Mise en forme (clang-format)"
bash scripts/check-format.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for flavour in release sanitize; do
  echo "== Tests ($flavour)"
  bash scripts/build.sh "$flavour"
  dir=build; [ "$flavour" = sanitize ] && dir=build-sanitize
  ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
done
