#!/bin/sh
# A screenshot of the line-order dialog after its lines were moved and sorted by its buttons,
# taken on a virtual X display (Xvfb) with the real X platform, into docs/screenshots. Run after
# ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  build-test/tests/uikit_tests --gtest_filter='*LineOrderButtonsMoveAndSort*'
