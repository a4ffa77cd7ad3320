#!/usr/bin/env bash
# A class graded two ways: the shell loop running zarn-cli run on each copy, one process a copy,
# and zarn-cli grade on the whole folder, in one process. 200 copies of the two-cylinder
# sequencer (a third of them each missing the line from its start button, one in ten damaged),
# each pressed on its start button at step 2 and run for 30 steps; the median of five runs of
# each, and their ratio.
#   bash bench/grade_class.sh [build folder] [copies]
set -euo pipefail
build=${1:-build}
copies=${2:-200}
cli=$build/zarn-cli
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/copies"
sound="$here/../examples/sequenceur-deux-verins.json"
for i in $(seq -w 1 "$copies"); do
    f="$work/copies/élève $i.json"
    if (( 10#$i % 10 == 0 )); then
        echo '{"cylinders": [' > "$f"
    elif (( 10#$i % 3 == 0 )); then
        grep -v '"PointX": \[342, 342, 409.2\]' "$sound" > "$f"
    else
        cp "$sound" "$f"
    fi
done
export QT_QPA_PLATFORM=offscreen
loop() {
    for f in "$work"/copies/*.json; do
        "$cli" run "$f" --act device:4@2 --steps 30 --expect "A+ B+ A- B-" > /dev/null 2>&1 || true
    done
}
grade() {
    "$cli" grade "$work/copies" --act device:4@2 --steps 30 --expect "A+ B+ A- B-" \
        --csv "$work/notes.csv" > /dev/null
}
median() {
    local times=()
    for _ in 1 2 3 4 5; do
        local start end
        start=$(date +%s%N)
        "$1"
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
a=$(median loop)
b=$(median grade)
printf 'boucle, un processus par copie : %8d µs\n' "$a"
printf 'zarn-cli grade, un seul         : %8d µs\n' "$b"
awk -v a="$a" -v b="$b" 'BEGIN { printf "rapport : %.1f\n", a / b }'
