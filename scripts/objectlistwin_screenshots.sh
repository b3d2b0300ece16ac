#!/bin/sh
# Screenshots of the object list window into docs/screenshots: the symbol list of a small project,
# the same in count mode and the net of a connection; and a list import window of a parts list
# with placed, partly placed and missing rows; as their window tests show them (offscreen). Run
# after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 MRL_SCREENSHOT_DIR="$shots" \
  build-test/tests/objectlists_gui_tests \
  --gtest_filter='ObjectListWin.OpenedOnAConnection*:ObjectListWin.TheSymbolListFrames*:ObjectListWin.ADoubleClickInCountMode*:LoadListWindow.PartListShows*'
