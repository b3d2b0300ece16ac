#!/bin/sh
# Screenshots of the coordinate input dialog, the symbol wizard and the object-group manager in
# the real program on a virtual X display, into docs/screenshots. Run after ./test.sh has built
# the program. The program opens the sample project; a click on the drawing sets the last point,
# the status line's coordinate panel opens the dialog, which is switched to polar input. Then
# Functions > Symbol generator with four pins on top and one at the bottom. Then page 2 with the
# object groups switched on (Ctrl+Shift on the line tool), an area over F3 and G1, the pop-up's
# object-group item: the manager over the ungrouped selection, a group "Supply" made of it, and
# the manager again over the grouped selection. Last, G1 edited from the project (symbol design)
# and its symbol options from the status line.
# Xvfb runs no window manager, so the clicks are at fixed places of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
work=$(mktemp -d)
mkdir -p "$work/home"
# A copy, so the lock file of the killed program stays out of the repository.
cp data/Samples/MotorStarter.PRO "$work/"
# Writes and runs $work/NAME.sh: the program on the copy of the sample, the steps read from
# standard input, then the program ended (TERM) or killed (KILL).
drive() {
  {
    cat <<HEAD
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 10 "$PWD/build-test/bin/mrlcad" "/N:$work/home" "$work/MotorStarter.PRO"
HEAD
    cat
    printf 'stop_program %s\n' "$2"
  } >"$work/$1.sh"
  chmod +x "$work/$1.sh"
  QT_QPA_PLATFORM=xcb MRL_PROGRAM_DIR="$PWD/build-test/bin" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$work/$1.sh"
}
drive coordinates TERM <<STEPS
xdotool mousemove 700 500 click 1
sleep 1
xdotool key Escape
sleep 1
xdotool mousemove 60 988 click 1
sleep 3
xdotool key alt+p
sleep 1
import -window root "$shots/editordialogs3_coordinates.png"
xdotool key Escape
sleep 1
xdotool mousemove 219 8 click 1
sleep 2
xdotool mousemove 273 556 click 1
sleep 3
xdotool mousemove 539 395 click 1
sleep 1
xdotool mousemove 760 422 click 1
xdotool key ctrl+a
xdotool type 4
xdotool key Return
sleep 1
xdotool mousemove 539 484 click 1
sleep 2
import -window root "$shots/editordialogs3_symbol_wizard.png"
xdotool key Escape
sleep 1
STEPS
# A fresh run for the groups, so the wizard's symbol command does not stand in the way. The
# group made changes the project: a plain kill would wait on the save question.
drive groups KILL <<STEPS
xdotool mousemove 134 962 click 1
sleep 2
xdotool keydown ctrl keydown shift; xdotool mousemove 233 37 click 1; xdotool keyup shift keyup ctrl
sleep 1
xdotool key r
sleep 1
xdotool mousemove 800 250 mousedown 1
sleep 0.5
xdotool mousemove 950 400
sleep 0.5
xdotool mousemove 1000 560
sleep 0.5
xdotool mouseup 1
sleep 2
xdotool mousemove 880 450 click 3
sleep 2
xdotool mousemove 962 614
sleep 2
xdotool mousemove 1128 615 click 1
sleep 3
import -window root "$shots/editordialogs3_objgrp_selection.png"
xdotool mousemove 1038 602 click 1
sleep 2
xdotool type Supply
xdotool key Return
sleep 2
xdotool mousemove 880 450 click 3
sleep 2
xdotool mousemove 962 614
sleep 2
xdotool mousemove 1128 615 click 1
sleep 3
import -window root "$shots/editordialogs3_objgrp_grouped.png"
xdotool key Escape
sleep 1
STEPS
# And one for symbol design: Edit from project on G1, then the status line's page panel.
drive design TERM <<STEPS
xdotool mousemove 134 962 click 1
sleep 2
xdotool key s
sleep 1
xdotool mousemove 846 410 click 1
sleep 1
xdotool mousemove 846 410 click 3
sleep 2
xdotool mousemove 924 838 click 1
sleep 4
xdotool mousemove 438 988 click 1
sleep 3
import -window root "$shots/editordialogs3_symbol_options.png"
xdotool key Escape
sleep 1
STEPS
rm -rf "$work" || true
# The special characters dialog from its test (DejaVu Sans, U+03A9 typed in the code box): the
# program opens it from the edit boxes' insert command, which no sample step reaches.
QT_QPA_PLATFORM=xcb MRL_SCREENSHOT_DIR="$shots" ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$PWD/build-test/tests/dialogs_tests" \
  --gtest_filter='InsertCharDialogTest.Screenshot' >/dev/null
# The group dialog of the sample's K1, the developer window on its page 2, the component tree of
# a small project that keeps a component registry (the sample keeps none) and the special user
# functions, from the sample project's screenshot test.
QT_QPA_PLATFORM=xcb MRL_SCREENSHOT_DIR="$shots" ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$PWD/build-test/tests/dialogs_tests" \
  --gtest_filter='EditorDialogs3ScreenshotTest.*' >/dev/null
