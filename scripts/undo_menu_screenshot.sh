#!/bin/sh
# A screenshot of the undo drop-down (12 steps, the third row hovered) taken on a virtual X
# display (Xvfb) with the real X platform, into docs/screenshots. Run after ./test.sh has built
# the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  MRL_SOURCE_DIR="$PWD" MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  build-test/tests/editing_tests --gtest_filter='*DropDownWithTheThirdRowHovered*'
