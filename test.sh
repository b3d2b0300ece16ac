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
# A test waits part of its time on the program, the display and the bus (a run four at a time
# used 4,200 CPU-seconds in 5,300 seconds of tests): half as many tests again as cores keep the
# cores busy. One test per 1.5 GB of memory at most (a journey's program and its display under
# the sanitizers).
memory_mb=$(awk '/^MemTotal:/ { print int($2 / 1024) }' /proc/meminfo)
test_jobs=$(( $(nproc) * 3 / 2 ))
if [ $(( memory_mb / 1536 )) -lt "$test_jobs" ]; then
  test_jobs=$(( memory_mb / 1536 ))
fi
[ "$test_jobs" -ge 1 ] || test_jobs=1
ctest --test-dir build-test --output-on-failure --parallel "${MRL_JOBS:-$test_jobs}" "$@"
