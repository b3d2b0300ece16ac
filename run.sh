#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRL_TESTS=OFF
if [ -x build/bin/mrlcad ]; then
  exec build/bin/mrlcad "$@"
fi
echo "Everything is built; there is no program to start yet (build/bin/mrlcad does not exist)."
