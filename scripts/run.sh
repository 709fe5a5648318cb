#!/usr/bin/env bash
# Builds the program (optimised, no sanitizers) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tolvara -j"$(nproc)"
exec build/release/src/tolvara "$@"
