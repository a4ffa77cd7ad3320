#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# for the seconds given (or NAME:SECONDS), as many at a time as there are cores, then prints what
# each did. NAME:SECONDS:WORKERS runs that many processes of one target on its one working corpus
# (a slow target, such as cli, reaches its count sooner). New inputs go to a working
# corpus under build-fuzz/corpus; the kept corpus in fuzz/corpus is only read.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET[:SECONDS[:WORKERS]]...]
# With "merge" as the only argument, the working corpus is minimised into fuzz/corpus instead;
# with "coverage", the lines of src/ that fuzz/corpus reaches are counted (build-coverage).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(zrw json draw svg run edit cli)

cmake -S . -B build-fuzz -G Ninja -DZARN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_BUILD_TESTS=OFF -DZARN_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" >/dev/null

export ASAN_OPTIONS=malloc_context_size=0:detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
flags=(-max_len=49152 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build-fuzz/logs/)

if [ "${1:-}" = coverage ]; then
  # Which lines of the program the kept corpus reaches: the replay programs built with clang's
  # source coverage, run over fuzz/corpus, summed per folder of src/ (of the code they link).
  cmake -S . -B build-coverage -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZARN_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
  cmake --build build-coverage --parallel "$(nproc)" \
    --target "${targets[@]/#/replay_}" >/dev/null
  rm -rf build-coverage/profiles
  mkdir -p build-coverage/profiles
  objects=()
  for t in "${targets[@]}"; do
    LLVM_PROFILE_FILE="build-coverage/profiles/$t.profraw" \
      "build-coverage/fuzz/replay_$t" "fuzz/corpus/$t" >/dev/null
    [ ${#objects[@]} -gt 0 ] && objects+=(-object)
    objects+=("build-coverage/fuzz/replay_$t")
  done
  llvm-profdata merge -sparse build-coverage/profiles/*.profraw -o build-coverage/corpus.profdata
  reached() {
    llvm-cov report "${objects[@]}" -instr-profile=build-coverage/corpus.profdata "$@" \
      2>/dev/null | tail -1 | awk '{print "lignes " $(NF-3) ", branches " $NF}'
  }
  for d in document drawing export simulation editing; do
    echo "src/$d : $(reached "$PWD/src/$d")"
  done
  echo "en tout : $(reached "$PWD/src/document" "$PWD/src/drawing" "$PWD/src/export" \
    "$PWD/src/simulation" "$PWD/src/editing")"
  exit 0
fi

if [ "${1:-}" = merge ]; then
  for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t"
    tmp=$(mktemp -d)
    # Inputs named by hand (the examples, faults once found) stay; the rest is chosen anew.
    find "fuzz/corpus/$t" -type f ! -regex '.*/[0-9a-f]\{40\}' -exec cp {} "$tmp/" \;
    "build-fuzz/fuzz/fuzz_$t" "${flags[@]}" -set_cover_merge=1 "$tmp" "fuzz/corpus/$t" \
      "build-fuzz/corpus/$t" >/dev/null 2>&1
    find "fuzz/corpus/$t" -type f -regex '.*/[0-9a-f]\{40\}' -delete
    cp -n "$tmp"/* "fuzz/corpus/$t/"
    rm -rf "$tmp"
    echo "$t : $(ls "fuzz/corpus/$t" | wc -l) entrées gardées"
  done
  exit 0
fi

seconds=${1:-600}
shift || true
[ $# -gt 0 ] && targets=("$@")
mkdir -p build-fuzz/logs
# One process of a target: NAME[:SECONDS[:WORKERS]] and the worker's number, its log apart.
run() {
  local spec=$1 worker=$2
  local t=${spec%%:*} rest time=$seconds
  [ "$spec" != "$t" ] && rest=${spec#*:} && time=${rest%%:*}
  mkdir -p "build-fuzz/corpus/$t"
  local dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  "build-fuzz/fuzz/fuzz_$t" "${flags[@]}" "${dict[@]}" -max_total_time="$time" -print_final_stats=1 \
    "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"build-fuzz/logs/$t.$worker.log" 2>&1
}
workers() {
  local spec=$1 n=1
  [ "$(tr -cd ':' <<< "$spec")" = "::" ] && n=${spec##*:}
  echo "$n"
}
rm -f build-fuzz/logs/*.log
status=0
pids=()
for t in "${targets[@]}"; do
  for w in $(seq 1 "$(workers "$t")"); do
    run "$t" "$w" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$(nproc)" ]; then
      wait -n || status=1
      pids=("${pids[@]:1}")
    fi
  done
done
wait || status=1

total=0
for t in "${targets[@]%%:*}"; do
  runs=0 rate=0
  for log in build-fuzz/logs/"$t".*.log; do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    r=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    runs=$((runs + ${n:-0})) rate=$((rate + ${r:-0}))
    if grep -q -E '^==[0-9]+==ERROR|runtime error|deadly signal|Test unit written' "$log"; then
      echo "$t : DÉFAUT, voir $log"
      status=1
    fi
  done
  last=$(ls build-fuzz/logs/"$t".*.log | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$last" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$last" | tail -1 | cut -d' ' -f2)
  echo "$t : $runs exécutions, $rate/s, couverture ${cov:-?} arêtes, ${ft:-?} traits"
  total=$((total + runs))
done
echo "total : $total exécutions"
exit $status
