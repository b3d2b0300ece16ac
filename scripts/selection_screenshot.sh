#!/bin/sh
# Pictures of the selection in a document window with the shipped sample (an area selected by
# crossing, a dimension with its hot spots), taken on a virtual X display (Xvfb) with the real X
# platform, into docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb \
  MRL_SOURCE_DIR="$PWD" MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  build-test/tests/selection_tests --gtest_filter='SelectionScreenshot*'
