#!/bin/sh
# Screenshot of the project tree's preview of the shipped sample on a virtual X display (Xvfb)
# with the real X platform, into docs/screenshots/tree_preview.png. Run after ./test.sh has built
# the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1600x1000 mainwindow_tests \
  --gtest_filter='DrawViewWindowTest.Screenshot'
