#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: once in an optimised build (gcc)
# and once under the address and undefined-behaviour sanitizers (clang, whose build also holds the
# fuzz targets and runs their seeds as tests); the tests of code that runs on more than one thread
# once more under the thread sanitizer; then each fuzz target runs for a few seconds. The window
# tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh
jobs=$(nproc 2>/dev/null || echo 2)

echo "== optimised build (-O1), warnings as errors"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

echo "== sanitizer build (clang: address, undefined), with the fuzz targets and their seeds"
cmake --preset ci-sanitize >/dev/null
cmake --build --preset ci-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset ci-sanitize -j "$jobs"

echo "== thread sanitizer build, the tests of code that runs on more than one thread"
cmake --preset ci-tsan >/dev/null
cmake --build --preset ci-tsan -j "$jobs" --target threaded_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --preset ci-tsan -j "$jobs"

echo "== fuzz targets of the sanitizer build: a few seconds of fuzzing each"
FUZZ_PRESET=ci-sanitize bash tools/fuzz.sh 4

echo "== the browser build in the system's Chromium (tools/web-test.sh)"
bash tools/web-test.sh "$jobs"
