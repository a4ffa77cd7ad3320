#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what .clang-format makes of it, and names
# the files. `bash scripts/check-format.sh --fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -o '^[^:]*\.\(cpp\|h\)'  "$report" | sort -u | sed 's/^/  /' >&2
  echo "Fichiers à remettre en forme : bash scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "Mise en forme conforme (${#files[@]} fichiers)"
