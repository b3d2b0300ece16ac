#!/bin/sh
# A screenshot of the project tree docked left, a rolled-out tool panel and a floating window
# with a captioned dock, taken on a virtual X display (Xvfb) with the real X platform, into
# docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1280x800 uikit_tree_tests --gtest_filter='*Screenshot*'
