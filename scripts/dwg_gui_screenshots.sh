#!/bin/sh
# A screenshot of the DXF export settings form with the sample project's layers, on a virtual X
# display with the real X platform, into docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb MRL_SOURCE_DIR="$PWD" \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  build-test/tests/dwg_gui_tests --gtest_filter='ACADoutputScreenshotTest.*'
