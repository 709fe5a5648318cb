#!/usr/bin/env bash
# Builds the optimised program and runs the benchmarks: opening a picture
# through the window in a fresh process after a pause, to its first paint, the
# end of its decoding and the longest stall of the window meanwhile, with the
# same decoding into a fresh bitmap without the window (about 12 minutes:
# each process waits 12 s for the memory to go idle), opening
# in a warm loop against a bare decode (and its peak memory), and painting the
# view against a bare drawImage, opening a PNG and a TIFF against the
# libraries' bare row reads, and the open dialog's preview against a full
# decode, and the loupe's update at 100 and 300 MP against a bare paint of
# the view, and opening a camera's picture turned upright against as stored.
# Each prints ratios with their goals and exits non-zero when
# a goal is missed. Pictures are generated once into /tmp/tolvara-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target first_paint_bench open_bench picture_open_bench paint_bench preview_bench \
  loupe_bench picture_export_bench orientation_bench
status=0
build/release/bench/first_paint_bench "${1:-/tmp/tolvara-bench}" || status=1
build/release/bench/open_bench "${1:-/tmp/tolvara-bench}" || status=1
build/release/bench/picture_open_bench "${1:-/tmp/tolvara-bench}" || status=1
build/release/bench/paint_bench || status=1
build/release/bench/preview_bench "${1:-/tmp/tolvara-bench}" || status=1
build/release/bench/loupe_bench || status=1
build/release/bench/picture_export_bench || status=1
build/release/bench/orientation_bench "${1:-/tmp/tolvara-bench}" || status=1
exit $status
