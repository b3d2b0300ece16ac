#!/usr/bin/env bash
# Builds the program and starts it: with the files given, else with the sample project shipped
# in data/Samples.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRL_TESTS=OFF
if [ ! -x build/bin/mrlcad ]; then
  echo "Everything is built; there is no program to start yet (build/bin/mrlcad does not exist)."
  exit 1
fi
if [ $# -eq 0 ]; then
  shopt -s nullglob nocaseglob
  samples=(data/Samples/*.pro)
  if [ ${#samples[@]} -gt 0 ]; then
    exec build/bin/mrlcad "$PWD/${samples[0]}"
  fi
  echo "run.sh: no sample project in data/Samples; the program starts without a project."
fi
exec build/bin/mrlcad "$@"
