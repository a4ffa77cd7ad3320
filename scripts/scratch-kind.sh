#!/usr/bin/env bash
# Builds the program with the scratch kind (a fourteenth table that exists only in this build)
# and runs its tests: the proof that a kind added to every list reaches every tool.
# Usage: scripts/scratch-kind.sh SOURCE-DIR BUILD-DIR GENERATOR CXX-COMPILER
set -euo pipefail
src=$1 dir=$2 generator=$3 cxx=$4
cmake -S "$src" -B "$dir" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_SCRATCH_KIND=ON -DZARN_WERROR=ON \
  -DZARN_BUILD_TESTS=OFF -DZARN_BUILD_BENCH=OFF >/dev/null
# The whole program builds with the kind, the window and the command line included.
cmake --build "$dir" --parallel "$(nproc)"
QT_QPA_PLATFORM=offscreen "$dir/tests/scratch_kind/zarn_scratch_tests"
