#!/bin/sh
# Screenshot of the designation manager in tree view in the real program on a virtual X display,
# into docs/screenshots. Run after ./test.sh has built the program. The program opens the sample
# project; the Options menu's last entry opens the manager, whose aspect drop-down then shows
# the product panel beside the function and location ones, and Insert adds a product
# designation there.
# Xvfb runs no window manager, so the clicks are at fixed places of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
work=$(mktemp -d)
mkdir -p "$work/home"
# A copy of the sample: its lock file and the edit never touch the repository.
cp data/Samples/MotorStarter.PRO "$work/"
printf '[LastUsed]\r\nRefIDsTreeView=Yes\r\n' > "$work/home/KvnCad.INI"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 10 "$PWD/build-test/bin/mrlcad" "/N:$work/home" "$work/MotorStarter.PRO"
xdotool key alt+o
sleep 1
xdotool key Up Return
for i in \$(seq 1 20); do [ -n "\$(xdotool search --name 'Reference designation' | head -1)" ] && break; sleep 1; done
sleep 2
import -window root "$work/step1.png"
xdotool mousemove 425 24 click 1
sleep 1
xdotool key Down Return
sleep 1
import -window root "$work/step2.png"
# A product designation through the input form: Insert on the product tree's root.
xdotool mousemove 75 428 click 1
sleep 1
xdotool key Insert
sleep 2
xdotool type M1
xdotool key Tab
xdotool type "Conveyor motor"
xdotool key Return
sleep 2
import -window root "$shots/project_gui_manager_tree.png"
stop_program
DRIVE
chmod +x "$work/drive.sh"
QT_QPA_PLATFORM=xcb MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
rm -rf "$work" || true
