#!/bin/sh
# Screenshots of the main window on the shipped sample on a virtual X display (Xvfb) with the real
# X platform, into docs/screenshots: the Edit menu with a symbol selected, the drawing's pop-up
# menu, the shortcut and favourites dialogs, two windows tiled and cascaded. Run after ./test.sh
# has built the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1400x900x24" \
  build-test/tests/mainwindow_tests --gtest_filter='ActionStateScreenshot*'
