#!/bin/sh
# Screenshots of the translation plug-in's dialogs and grid (the suggestion dialog in both
# variants, the conflict dialog with its marks, the grid with joined rows, marks and a sorted
# column, the grid a plug-in opens over the sample project; the progress dialog, the old-dictionary language and selection dialogs, the
# new-dictionary dialog, the dictionaries window and its type menu, the options dialog, the
# lost-translations window, the dictionary window, its add-language and merge dialogs), taken on a virtual X display (Xvfb) into docs/screenshots by the tests. Run after
# ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
scripts/screenshot_tests.sh 1280x800 translation_gui_tests \
  --gtest_filter='*Conflict*Marks*:*HintOnly*:*ThreeSuggestions*:*AsShown*:DictionaryWindowsTest.*:GridPlugIn.*:OptionsDlgTest.TheTree*:LostTranslationsTest.NoCell*:DictionaryWindowTest.*'
