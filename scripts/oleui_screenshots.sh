#!/bin/sh
# Screenshots of the dialogs of embedded objects and links, taken on a virtual X display (Xvfb)
# with the real X platform, into docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1024x768 symbols_oleui_tests --gtest_filter='*Screenshots*'
