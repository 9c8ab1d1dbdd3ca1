#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer with the address and undefined-behaviour sanitizers)
# and runs every fuzz target for SECONDS each (default 60), or only the TARGETs named:
#   tools/fuzz.sh [SECONDS] [TARGET...]
# FUZZ_PRESET names another preset that builds the targets (the sanitizer build has them too:
# CI fuzzes with the targets of its ci-sanitize build rather than building them a second time).
# Each target starts from its committed seeds (fuzz/corpus/NAME) and keeps what it finds new in
# build/fuzz/corpus/NAME, so later runs go on from there. A crash, a leak, a time-out (10 s for
# one input) or running out of memory (2 GB) stops that target: the input is saved under
# build/fuzz/findings/ and the script exits with status 1 after the other targets have run.
# Prints one line per target with the number of inputs it ran.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
jobs=${FUZZ_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}

preset=${FUZZ_PRESET:-fuzz}
if ! [[ "$preset" =~ ^[a-z0-9-]+$ ]]; then
  echo "fuzz: FUZZ_PRESET must be a preset name, not '$preset'" >&2
  exit 1
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs" --target fuzz_targets

build=build/$preset
mkdir -p "$build/corpus" "$build/findings"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi

failed=()
for name in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$name"
  seeds="fuzz/corpus/$name"
  work="$build/corpus/$name"
  mkdir -p "$work"
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=("-dict=fuzz/dict/$name.dict")
  log="$build/findings/$name.log"
  # The first corpus folder receives new inputs; the committed seeds are only read.
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/findings/$name-" "${dict[@]}" "$work" "$seeds" >"$log" 2>&1; then
    result="ok"
  else
    result="FAILED (see $log)"
    failed+=("$name")
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  corpus=$(ls "$work" | wc -l)
  printf 'fuzz %-14s %s: %s runs in %ss, %s inputs in its corpus\n' "$name" "$result" "$runs" "$seconds" "$corpus"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
