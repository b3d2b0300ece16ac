#!/bin/sh
# Screenshots of the plan driver's windows: the progress window of a two-plan update as its
# second plan leaves it, and the grid window of rows; taken on a virtual X display (Xvfb) into
# docs/screenshots by the tests. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1280x800 plans_core_tests \
  --gtest_filter='PlanDriverInProgram.ASetShiftsTheLaterRangesAndStopsAtTheFirstFailure:PlanGridWindow.TitlesAndRowsUpToTheFirstMissingRowAndReturnIsOk'
