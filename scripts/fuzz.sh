#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz), writes their seed
# corpus, and runs each target for the given number of seconds (default 60),
# or, with --repeatable RUNS, for RUNS inputs from a fixed random seed and the
# seeds alone, which is what the test command runs: its answer then depends
# neither on how fast the machine is nor on earlier runs. (Nearly the same
# inputs each time: libFuzzer also learns from values compared at run time,
# such as the free memory the loader reads, so a few inputs differ.)
# The mutations draw on a dictionary of each format's markers, chunk types or
# tags (fuzz/*.dict): the libraries themselves are not instrumented, so the
# fuzzer cannot find them on its own.
# Inputs found worth keeping stay in build/fuzz/corpus-NAME for the next run;
# crashes, leaks, timeouts and out-of-memory inputs land in build/fuzz/findings.
# Exits non-zero when any target found something.
#   scripts/fuzz.sh [seconds-per-target]
#   scripts/fuzz.sh --repeatable runs-per-target
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
if [[ ${1:-} == --repeatable ]]; then
  limit=(-runs="${2:?runs per target}" -seed=1)
  keep=false
else
  limit=(-max_total_time="${1:-60}")
  keep=true
fi

TOLVARA_WITH_FUZZ=1 scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVARA_FUZZ=ON -DTOLVARA_WITH_QT=OFF -DTOLVARA_SANITIZE=OFF >/dev/null
cmake --build "$build" -j2 --target fuzz_density fuzz_loader fuzz_png fuzz_tiff fuzz_measures fuzz_seeds fuzz_picture_seeds fuzz_measures_seeds

rm -rf "$build/seeds" "$build/seeds-png" "$build/seeds-tiff" "$build/seeds-measures"
mkdir -p "$build/seeds" "$build/seeds-png" "$build/seeds-tiff" "$build/seeds-measures" "$build/findings"
"$build/fuzz/fuzz_seeds" "$build/seeds"
"$build/fuzz/fuzz_picture_seeds" "$build/seeds-png" "$build/seeds-tiff"
"$build/fuzz/fuzz_measures_seeds" "$build/seeds-measures"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
# target, seed directories (comma-separated), dictionary. The loader opens
# every format, so it starts from every seed.
for run in "density seeds jpeg" "loader seeds,seeds-png,seeds-tiff jpeg" "png seeds-png png" "tiff seeds-tiff tiff" "measures seeds-measures geojson"; do
  read -r target seeds dict <<<"$run"
  seedDirs=()
  for s in ${seeds//,/ }; do seedDirs+=("$build/$s"); done
  corpus="$build/corpus-$target"
  $keep || { corpus="$build/repeatable-$target"; rm -rf "$corpus"; }
  mkdir -p "$corpus"
  echo "== fuzz_$target ${limit[*]}"
  if ! nice -n 10 "$build/fuzz/fuzz_$target" "$corpus" "${seedDirs[@]}" -dict="fuzz/$dict.dict" \
      "${limit[@]}" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$build/findings/$target-" -print_final_stats=1; then
    echo "fuzz_$target: finding, see $build/findings" >&2
    status=1
  fi
done
exit $status
