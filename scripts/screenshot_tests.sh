#!/bin/sh
# screenshot_tests.sh SCREEN PROGRAM [ARGUMENTS...]: the test program build-test/tests/PROGRAM
# with ARGUMENTS (its screenshot tests, --gtest_filter=...) on a virtual X display (Xvfb) of
# SCREEN pixels (e.g. 1600x1000, 24 bits deep) with the real X platform; the pictures go to
# docs/screenshots. The tests find the sources and the program folder of build-test;
# ASAN_OPTIONS passes through. The screenshot scripts run their tests through it, after
# ./test.sh has built them.
set -e
cd "$(dirname "$0")/.."
screen=$1 program=$2
shift 2
mkdir -p docs/screenshots
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" MRL_SOURCE_DIR="$PWD" \
  MRL_PROGRAM_DIR="$PWD/build-test/bin" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 ${screen}x24" "build-test/tests/$program" "$@"
