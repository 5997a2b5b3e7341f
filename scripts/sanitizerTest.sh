#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (the generated board model
# and the Verilator runtime too) in build-sanitize/ and runs the C++ and end-to-end tests against it.
# Any error a sanitizer finds, a leak included, fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-sanitize -G Ninja -DSANITIZE=address,undefined -DBUILD_BENCHMARKS=OFF
cmake --build build-sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
