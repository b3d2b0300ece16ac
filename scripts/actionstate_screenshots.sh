#!/bin/sh
# Screenshots of the main window on the shipped sample on a virtual X display (Xvfb) with the real
# X platform, into docs/screenshots: the Edit menu with a symbol selected, the drawing's pop-up
# menu, the shortcut and favourites dialogs, two windows tiled and cascaded. Run after ./test.sh
# has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1400x900 mainwindow_tests --gtest_filter='ActionStateScreenshot*'
