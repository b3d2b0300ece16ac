#!/bin/sh
# Screenshot of the project tree's preview of the shipped sample on a virtual X display (Xvfb)
# with the real X platform, into docs/screenshots/tree_preview.png. Run after ./test.sh has built
# the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" MRL_SOURCE_DIR="$PWD" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  build-test/tests/mainwindow_tests --gtest_filter='DrawViewWindowTest.Screenshot'
