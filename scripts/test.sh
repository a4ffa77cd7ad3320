#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: in a normal build, in C and in French
# (fr_FR.UTF-8), then in a build with AddressSanitizer and UndefinedBehaviorSanitizer, where any
# report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

echo "== Mise en forme (clang-format)"
bash scripts/check-format.sh

export QT_QPA_PLATFORM=offscreen
export ZARN_WERROR=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for flavour in release sanitize; do
  echo "== Tests ($flavour)"
  bash scripts/build.sh "$flavour"
  dir=build; [ "$flavour" = sanitize ] && dir=build-sanitize
  ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
  if [ "$flavour" = release ]; then
    # Every user runs a French desktop, where the C library writes and reads "1,5".
    echo "== Tests ($flavour, LC_ALL=fr_FR.UTF-8)"
    LC_ALL=fr_FR.UTF-8 ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
  fi
done
