#!/bin/sh
# The panel designer's screenshots that its tests take, on a virtual X display, into
# docs/screenshots: the preview of a 15-module tree with its phases, the extras list with a
# placed and an unplaced extra, the layout page of a kit project of three panels generated
# through the program, the amps selection with a list to choose from, the panel view at double
# size with labels and a connection line, and the layout tab with three panels. Run after
# panel_gui_tests is built in build-test. The journey panel_dialogs takes the six dialogs in the
# real program (copied from its test folder).
set -e
cd "$(dirname "$0")/.."
ASAN_OPTIONS=detect_leaks=0 scripts/screenshot_tests.sh 1600x1000 panel_gui_tests \
  --gtest_filter='DragDropInProgram.*:ModulePickers.SelectAmpsListsTheFuseInsertsInNaturalOrder:ModulePickers.PanelViewShowsThePlacedModulesDoublesAndClears:ModulePickers.LayoutPagePlacesEachPanelOnce'
