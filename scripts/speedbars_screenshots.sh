#!/bin/sh
# Screenshots of the main window's bars on the shipped sample on a virtual X display (Xvfb) with
# the real X platform, into docs/screenshots: the bars and the status line, the symbol, line,
# text and arc bars with the values of an object of the page, a balloon and the gauge. Run after
# ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1600x1000 mainwindow_tests --gtest_filter='SpeedBarsScreenshot*'
