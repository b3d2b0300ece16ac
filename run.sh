#!/usr/bin/env bash
# Builds the program and starts it: with the files given, else with a copy of the sample project
# shipped in data/Samples.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRL_TESTS=OFF
if [ ! -x build/bin/mrlcad ]; then
  echo "Everything is built; there is no program to start yet (build/bin/mrlcad does not exist)."
  exit 1
fi
if [ $# -eq 0 ]; then
  # The sample is opened from a copy in the user's documents, made once and never overwritten,
  # so its lock file and a Save never touch the repository.
  docs=${XDG_DOCUMENTS_DIR:-}
  if [ -z "$docs" ] && command -v xdg-user-dir >/dev/null; then
    docs=$(xdg-user-dir DOCUMENTS)
  fi
  if [ -z "$docs" ] || [ "$docs" = "$HOME" ]; then
    docs=$HOME/Documents
  fi
  copy=$docs/mrlcad/Samples
  if [ ! -d "$copy" ] && [ -d data/Samples ]; then
    mkdir -p "$copy"
    cp -R data/Samples/. "$copy/"
  fi
  shopt -s nullglob nocaseglob
  samples=("$copy"/*.pro)
  if [ ${#samples[@]} -gt 0 ]; then
    exec build/bin/mrlcad "${samples[0]}"
  fi
  echo "run.sh: no sample project in $copy; the program starts without a project."
fi
exec build/bin/mrlcad "$@"
