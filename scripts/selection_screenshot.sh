#!/bin/sh
# Pictures of the selection in a document window with the shipped sample (an area selected by
# crossing, a dimension with its hot spots), taken on a virtual X display (Xvfb) with the real X
# platform, into docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1600x1000 selection_tests --gtest_filter='SelectionScreenshot*'
