#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then a repeatable fuzz run of each input path (built with clang in build/fuzz: 100000
# inputs each, from a fixed seed and the seeds alone, see scripts/fuzz.sh). Both always run, so a fuzz finding never
# hides a test result; either failing fails the script. Open-ended fuzzing, which finds
# new inputs, is `scripts/fuzz.sh SECONDS`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/locales.sh
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTOLVARA_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
ctest --test-dir build/asan --output-on-failure -j"$(nproc)" || status=1
scripts/fuzz.sh --repeatable 100000 || status=1
exit $status
