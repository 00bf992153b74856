#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang with AddressSanitizer and UndefinedBehavior-
# Sanitizer) into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs them.
#   scripts/fuzz.sh [SECONDS]   each target for SECONDS (default 60), starting from its seeds
#                               in fuzz/corpus/<Name>/; inputs it finds go to
#                               build-fuzz/corpus/<Name>/, crashing ones to build-fuzz/crashes/<Name>/
#   scripts/fuzz.sh --seeds     each target once over its seeds (a regression run)
# Extra arguments after SECONDS go to every target (e.g. -jobs=2).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=time
seconds=60
if [ "${1:-}" = "--seeds" ]; then
  mode=seeds
  shift
elif [ -n "${1:-}" ]; then
  seconds=$1
  shift
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKORVENTA_FUZZ=ON -DKORVENTA_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzzers

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
failed=()
for source in fuzz/*Fuzz.cpp; do
  name=$(basename "$source" .cpp)
  seeds=fuzz/corpus/$name
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  if [ "$mode" = seeds ]; then
    if "$build/fuzz/$name" -runs=0 "$seeds" >"$build/$name.log" 2>&1; then
      echo "$name: $(ls "$seeds" | wc -l) seeds, no findings"
    else
      echo "$name: FAILED on its seeds, see $build/$name.log"
      failed+=("$name")
    fi
    continue
  fi
  mkdir -p "$build/corpus/$name" "$build/crashes/$name"
  if "$build/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$build/crashes/$name/" "$@" "$build/corpus/$name" "$seeds" >"$build/$name.log" 2>&1; then
    status="no findings"
  else
    status="FINDING, see $build/$name.log and $build/crashes/$name/"
    failed+=("$name")
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log" | tail -1)
  corpus=$(ls "$build/corpus/$name" | wc -l)
  echo "$name: ${seconds}s, ${execs:-?} runs, corpus $corpus inputs, $status"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
