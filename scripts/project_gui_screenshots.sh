#!/bin/sh
# Screenshots of the designation format dialog and of the page reference dialog with its preview
# on the sample project, on a virtual X display with the real X platform, into docs/screenshots.
# Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1600x1000 project_gui_tests --gtest_filter='ProjectGuiScreenshotTest.*'
