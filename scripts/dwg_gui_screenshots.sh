#!/bin/sh
# A screenshot of the DXF export settings form with the sample project's layers, on a virtual X
# display with the real X platform, into docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1600x1000 dwg_gui_tests --gtest_filter='ACADoutputScreenshotTest.*'
