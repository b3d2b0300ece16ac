#!/bin/sh
# A screenshot of the undo drop-down (12 steps, the third row hovered) taken on a virtual X
# display (Xvfb) with the real X platform, into docs/screenshots. Run after ./test.sh has built
# the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1024x768 editing_tests --gtest_filter='*DropDownWithTheThirdRowHovered*'
