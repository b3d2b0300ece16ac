#!/usr/bin/env bash
# build.sh <build dir> <cmake options...>: configures once, then builds with Ninja.
set -euo pipefail
dir=$1; shift
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@"
fi
# MRL_JOBS caps the parallel compiles where several builds share one machine.
cmake --build "$dir" --parallel "${MRL_JOBS:-$(nproc)}"
