#!/usr/bin/env bash
# Builds and runs the benchmarks (optimised build; not part of the tests).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DMRL_TESTS=OFF -DMRL_BENCH=ON
shopt -s nullglob
benches=(build-bench/bin/bench_*)
if [ ${#benches[@]} -eq 0 ]; then
  echo "No benchmarks built."
  exit 0
fi
for b in "${benches[@]}"; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
# The component database benchmarks again on a private PostgreSQL server.
if [ -x build-bench/bin/bench_library ]; then
  echo "== bench_library (PostgreSQL)"
  MRL_BENCH_DATABASE=postgresql build-bench/bin/bench_library "$@"
fi
