#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build-test -DCMAKE_BUILD_TYPE=Debug -DMRL_SANITIZE=ON -DMRL_TESTS=ON -DMRL_WERROR=ON
export QT_QPA_PLATFORM=offscreen
# The leak checker's tracking of dynamic thread-local blocks can read a stale entry left by a
# loaded library and crash at exit; the leak check does not need it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure --parallel "${MRL_JOBS:-$(nproc)}" "$@"
