#!/bin/sh
# Screenshots of the component wizard's start, article, symbol (previews and connection grid),
# field-view, finish, cable (conductor colours), jumper, other-symbol, single-line, multiple-edit
# and external-list pages on the sample component database, taken on a virtual X display (Xvfb)
# into docs/screenshots by the wizard's window tests. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
mkdir -p docs/screenshots
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  MRL_SOURCE_DIR="$PWD" ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1280x800x24" build-test/tests/wizard_tests \
  --gtest_filter='WizardFormSymbols.*:WizardKindPages.TheCablePage*:WizardKindPages.JumperWire*:WizardSeveralShots.*'
