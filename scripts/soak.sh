#!/usr/bin/env bash
# soak.sh SEEDS ACTIONS: long random sessions (tests/journeys/random_session.py) on the Release
# build, outside CI: SEEDS sessions side by side (seeds 1 to SEEDS; MRL_SOAK_FIRST_SEED moves
# them) of ACTIONS actions each, the bus given 10 s to answer at each check. The program is built
# in build/ (MRL_SOAK_BUILD names another folder; a new one is configured Release). Each
# session's folder (session.log with every action, program.log, the screen) is
# <build>/soak/<seed>; the end prints each seed's result and its actions per minute.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:?usage: soak.sh SEEDS ACTIONS}
actions=${2:?usage: soak.sh SEEDS ACTIONS}
first=${MRL_SOAK_FIRST_SEED:-1}
build=${MRL_SOAK_BUILD:-build}
root=$PWD
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMRL_TESTS=OFF
fi
cmake --build "$build" --parallel "${MRL_JOBS:-$(nproc)}" --target mrlcad
export PYTHONPATH=$root/tests/journeys/harness MRL_RANDOM_BUS_LIMIT=10
pids=()
for seed in $(seq "$first" $((first + seeds - 1))); do
  folder=$build/soak/$seed
  mkdir -p "$folder"
  tests/private_session.sh /usr/bin/python3 tests/journeys/random_session.py \
    "$build/bin/mrlcad" data/Samples/MotorStarter.PRO "$folder/run" "$seed" "$actions" \
    >"$folder/output.txt" 2>&1 &
  pids+=($!)
done
failed=0
seed=$first
for pid in "${pids[@]}"; do
  if wait "$pid"; then
    result=passed
  else
    result=FAILED
    failed=1
  fi
  echo "seed $seed: $result; $(grep -h 'actions per minute' "$build/soak/$seed/output.txt" ||
    grep -h -m1 'JourneyFailure\|ended with' "$build/soak/$seed/output.txt" || true)"
  echo "  $build/soak/$seed/output.txt"
  seed=$((seed + 1))
done
exit $failed
