#!/usr/bin/env bash
# Builds everything (the generated board model and the Verilator runtime too) with sanitizers and
# runs the C++ and end-to-end tests against that build. Any error a sanitizer finds fails its test.
#   sanitizerTest.sh           AddressSanitizer and UndefinedBehaviorSanitizer, leaks included,
#                              in build-sanitize/
#   sanitizerTest.sh thread    ThreadSanitizer, in build-tsan/
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "")
    sanitizers=address,undefined
    build=build-sanitize
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1
    ;;
  thread)
    sanitizers=thread
    build=build-tsan
    # The first report ends the process with an error, so the test that met it fails.
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ;;
  *)
    echo "usage: $0 [thread]" >&2
    exit 2
    ;;
esac
bash scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DSANITIZE="$sanitizers" -DBUILD_BENCHMARKS=OFF
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
