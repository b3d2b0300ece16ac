#!/bin/sh
# A screenshot of two document windows in the main window's MDI area, with page tabs and open and
# closed chapters, taken on a virtual X display (Xvfb) with the real X platform, into
# docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1400x900 mainwindow_tests --gtest_filter='DocWindowScreenshot*'
