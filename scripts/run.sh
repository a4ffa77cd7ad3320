#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window on an example diagram.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
exec build/zarn "$@" build/examples/verin-double-effet.zrw
