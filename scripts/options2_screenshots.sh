#!/bin/sh
# Screenshots of the libraries page (the local-disk switch on, "/" chosen) and the file
# association dialog with the project type registered, in the real program on a virtual X
# display, into docs/screenshots. The desktop is a private one (XDG folders in a
# temporary folder), so registering never touches the user's. Run after ./test.sh has built the
# program.
set -e
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/xdg/data" "$work/xdg/config" "$work/xdg/sys"
cp data/Samples/MotorStarter.PRO "$work/"
printf '[LocalSwitch]\r\nUseLocalDisk=Yes\r\nLocalDisk=/\r\n' > "$work/home/KvnCad.INI"
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
export XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config"
export XDG_DATA_DIRS="$work/xdg/sys:/usr/share" XDG_CONFIG_DIRS="$work/xdg/sys"
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MotorStarter 4 "$PWD/build-test/bin/mrlcad" "/N:$work/home" "$work/MotorStarter.PRO"
shots="$shots" shot_prefix=options2_
waitfor() { for i in \$(seq 1 60); do xdotool search --name "\$1" >/dev/null 2>&1 && return; sleep 1; done; }
# Options > Options opens on its first page (project data); the buttons run 0, 1, 4, 9, 2, 3, ...,
# so the libraries page is five buttons further.
xdotool mousemove 327 8 click 1; sleep 1
xdotool key Down Return
waitfor '^Options\$'
xdotool key --delay 300 ${MRL_LIBRARIES_DOWNS:-Down Down Down Down Down}
shot libraries
# The system page (three buttons on), its file types button (the dialog sits at a fixed place
# on the bare X server).
xdotool key --delay 500 Down Down Down; sleep 2
xdotool mousemove ${MRL_FILETYPES_X:-490} ${MRL_FILETYPES_Y:-401} click 1
waitfor '^File types\$'
# The project files registered to this program.
eval \$(xdotool search --name '^File types\$' getwindowgeometry --shell | head -n 5)
xdotool mousemove \$((X + 60)) \$((Y + 14)) click 1; sleep 1
xdotool key alt+r; sleep 2
shot file_types
xdotool key Escape; sleep 1
xdotool key Escape; sleep 1
stop_program
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
# The local-switch window needs a library folder on a network file system; its start-up test
# gives the program one (offscreen) and writes the window as it shows.
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 MRL_SCREENSHOT_DIR="$shots" \
  build-test/tests/mainwindow_tests --gtest_filter='LocalSwitchStartTest.*'
