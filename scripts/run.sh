#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window on an example diagram.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The window and the example diagrams only: the tests, benchmarks and fuzz replays are left to
# scripts/test.sh.
bash scripts/build.sh release zarn examples
exec build/zarn "$@" build/examples/verin-double-effet.zrw
