#!/bin/sh
# Screenshots of the object dialogs (text dialog with the colour drop-down open, code page of a
# file, ANSI conversion settings, screen colours, password change, measure dialog,
# placing potentials, the signal dialog) on a virtual X
# display with the real X platform, into docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb MRL_SOURCE_DIR="$PWD" \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  build-test/tests/datadialogs_tests --gtest_filter='ObjectDialogScreenshotTest.*'

# The program itself on the sample project's main circuit: Insert > Potential (the placing
# dialog), its Setup button (the potential setup), Escape, the upper rail placed; then the
# drawing's pop-up with Page information and with Project information.
work=$(mktemp -d)
cp data/Samples/MotorStarter.PRO "$work/"
mkdir -p "$work/home"
shots="$PWD/docs/screenshots"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MotorStarter 4 "$PWD/build-test/bin/mrlcad" "/N:$work/home" "$work/MotorStarter.PRO"
shots="$shots" shot_prefix=objectdialogs_program_ shot_pause=3
xdotool mousemove 134 962 click 1; sleep 2
xdotool mousemove 158 8 click 1; sleep 1
xdotool mousemove 196 29 click 1; shot potentials
xdotool mousemove 884 660 click 1; shot potential_setup
xdotool key Escape; sleep 2
xdotool mousemove 627 660 click 1; shot rails
xdotool mousemove 1000 700 click 3; sleep 2
xdotool mousemove 1084 402 click 1; shot page_info
xdotool key Escape; sleep 2
xdotool mousemove 1000 700 click 3; sleep 2
xdotool mousemove 1090 424 click 1; shot project_info
stop_program
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
rm -rf "$work"
