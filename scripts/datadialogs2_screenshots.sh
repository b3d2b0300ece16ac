#!/bin/sh
# Screenshots of the data dialog's pin grid, pin I/O status and signal reference sheets, the
# accessory window, the cable-wire dialog, the database update options, the select window and
# the pipe-class dialog (over the test provider), on the sample
# project, on a virtual X display with the real X platform, into docs/screenshots. Run after
# ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb MRL_SOURCE_DIR="$PWD" \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  build-test/tests/datadialogs_tests --gtest_filter='DataDialogScreenshotTest.PinsStatusReferencesAndAccessories:DataDialogScreenshotTest.CableWiresAndUpdateOptions:DataDialogScreenshotTest.SelectWindowAndPipeClasses'
