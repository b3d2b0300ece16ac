#!/bin/sh
# Screenshots of the data dialog (a symbol of the sample project on its sheets, two symbols with a
# grey name, a line and a page) on a virtual X display with the real X platform, into
# docs/screenshots. Run after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb MRL_SOURCE_DIR="$PWD" \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  build-test/tests/datadialogs_tests --gtest_filter='DataDialogScreenshotTest.*'

# The program itself: the sample project opened, File > Save Unit As confirmed, which shows the
# page data dialog before the unit is saved (datadialogs_program_page.png); the program is
# stopped while the dialog is open, so nothing is saved.
work=$(mktemp -d)
cp data/Samples/MotorStarter.PRO "$work/"
mkdir -p "$work/home"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MotorStarter 3 "$PWD/build-test/bin/mrlcad" "/N:$work/home" "$work/MotorStarter.PRO"
xdotool key alt+f
sleep 1
xdotool key v
sleep 2
xdotool key Return
for i in \$(seq 1 60); do xdotool search --name "\$(printf 'Page data')" >/dev/null 2>&1 && break; sleep 1; done
sleep 1
import -window root "$PWD/docs/screenshots/datadialogs_program_page.png"
stop_program
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
rm -rf "$work"
