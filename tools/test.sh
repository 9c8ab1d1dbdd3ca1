#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: once in a release build and
# once under the address and undefined-behaviour sanitizers; the tests of code that runs on more
# than one thread once more under the thread sanitizer; then the fuzz targets are built with clang
# and each runs briefly over its seeds. The window tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh
jobs=$(nproc 2>/dev/null || echo 2)

echo "== optimised build (-O1), warnings as errors"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

echo "== sanitizer build (address, undefined)"
cmake --preset ci-sanitize >/dev/null
cmake --build --preset ci-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset ci-sanitize -j "$jobs"

echo "== thread sanitizer build, the tests of code that runs on more than one thread"
cmake --preset ci-tsan >/dev/null
cmake --build --preset ci-tsan -j "$jobs" --target threaded_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --preset ci-tsan -j "$jobs"

echo "== fuzz targets (clang, libFuzzer): every seed, then a few seconds of fuzzing each"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
bash tools/fuzz.sh 4
