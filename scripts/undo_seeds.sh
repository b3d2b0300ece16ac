#!/usr/bin/env bash
# undo_seeds.sh [first seed] [count]: the random undo test over any range of seeds (default
# 201 to 1200) in the test build; a failure names its seed.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen MRL_SOURCE_DIR=$PWD MRL_PROGRAM_DIR=$PWD/build-test/bin
export MRL_UNDO_FIRST_SEED=${1:-201} MRL_UNDO_SEEDS=${2:-1000}
exec build-test/tests/editing_tests --gtest_filter='Seeds/UndoProperty.*From1'
