#!/usr/bin/env bash
# The memory zarn-cli run --phases takes as the run grows: the largest resident size (from
# /usr/bin/time -v), the exit status and the size of the phase diagram written, for the diagram
# with every table at capacity (thirty cylinders, still) and for the example cycle, its start
# button held so that its cylinder goes to and fro all along, at 10,000 and 100,000 steps.
#   bash bench/phase_memory.sh [build folder] [zarn-cli to measure]
set -euo pipefail
build=${1:-build}
cli=${2:-$build/zarn-cli}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/zarn_write_full_diagram" "$work/full.json"
cp "$here/../examples/cycle-aller-retour.json" "$work/cycle.json"
export QT_QPA_PLATFORM=offscreen
printf '%-8s %8s %12s %6s %12s\n' diagram steps max-RSS-kB status svg-bytes
for diagram in full cycle; do
    for steps in 10000 100000; do
        rm -f "$work/phases.svg"
        press=(--act device:1@1)
        [ "$diagram" = cycle ] && press=(--hold "device:1@1-$steps")
        status=0
        /usr/bin/time -v -o "$work/time.txt" "$cli" run "$work/$diagram.json" --steps "$steps" \
            "${press[@]}" --phases "$work/phases.svg" > /dev/null 2> "$work/err.txt" ||
            status=$?
        rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
        size=$(stat -c %s "$work/phases.svg" 2> /dev/null || echo -)
        printf '%-8s %8s %12s %6s %12s\n' "$diagram" "$steps" "$rss" "$status" "$size"
    done
done
