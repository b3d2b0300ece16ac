#!/bin/sh
# Screenshots of the component wizard's start, article, symbol (previews and connection grid),
# field-view, finish, cable (conductor colours), jumper, other-symbol, single-line, multiple-edit
# and external-list pages on the sample component database, taken on a virtual X display (Xvfb)
# into docs/screenshots by the wizard's window tests. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
ASAN_OPTIONS=detect_leaks=0 scripts/screenshot_tests.sh 1280x800 wizard_tests \
  --gtest_filter='WizardFormSymbols.*:WizardKindPages.TheCablePage*:WizardKindPages.JumperWire*:WizardSeveralShots.*'
