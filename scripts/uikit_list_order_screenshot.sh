#!/bin/sh
# A screenshot of the line-order dialog after its lines were moved and sorted by its buttons,
# taken on a virtual X display (Xvfb) with the real X platform, into docs/screenshots. Run after
# ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1024x768 uikit_tests --gtest_filter='*LineOrderButtonsMoveAndSort*'
