#!/usr/bin/env bash
# Builds the fuzz programs with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs one of them on a copy of its seed corpus.
#
#   fuzz/run.sh [area] [seconds] [extra libFuzzer options...]     e.g. fuzz/run.sh files 600
set -euo pipefail
cd "$(dirname "$0")/.."
area=${1:-files}
seconds=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMRL_TESTS=OFF -DMRL_FUZZ=ON -DMRL_SANITIZE=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build-fuzz --target "fuzz_$area" --parallel "${MRL_JOBS:-$(nproc)}"
# The seeds stay as committed; what the fuzzer finds goes to the work corpus.
work=build-fuzz/corpus/$area
mkdir -p "$work" build-fuzz/artifacts
# The sanitizer's quarantine and allocator caches are never given back, so the resident size of a
# long run grows far beyond its live heap: a smaller quarantine and a 4 GB resident limit keep
# long runs from tripping at exit, while a single allocation above 2 GB still counts as a fault.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "build-fuzz/bin/fuzz_$area" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -malloc_limit_mb=2048 \
  -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 "$@" "$work" "fuzz/corpus/$area"
