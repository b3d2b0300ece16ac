#!/bin/sh
# A screenshot of the project tree docked left, a rolled-out tool panel and a floating window
# with a captioned dock, taken on a virtual X display (Xvfb) with the real X platform, into
# docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  build-test/tests/uikit_tree_tests --gtest_filter='*Screenshot*'
