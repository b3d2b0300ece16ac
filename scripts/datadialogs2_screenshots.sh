#!/bin/sh
# Screenshots of the data dialog's pin grid, pin I/O status and signal reference sheets, the
# accessory window, the cable-wire dialog, the database update options, the select window and
# the pipe-class dialog (over the test provider), on the sample
# project, on a virtual X display with the real X platform, into docs/screenshots. Run after
# ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1600x1000 datadialogs_tests \
  --gtest_filter='DataDialogScreenshotTest.PinsStatusReferencesAndAccessories:DataDialogScreenshotTest.CableWiresAndUpdateOptions:DataDialogScreenshotTest.SelectWindowAndPipeClasses'
