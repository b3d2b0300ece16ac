#!/bin/sh
# Screenshots of the layer dialog and of find and replace in the real program on a virtual X
# display, into docs/screenshots. Run after ./test.sh has built the program. The program opens
# the sample project; the layer dialog opens from the status line's layer panel (show-used on),
# the find dialog by Ctrl+F, and "K1" is found on page 2 (selected and the cross-hair on it).
# Xvfb runs no window manager, so the click is at a fixed place of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
work=$(mktemp -d)
mkdir -p "$work/home"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 10 "$PWD/build-test/bin/mrlcad" "/N:$work/home" "$PWD/data/Samples/MotorStarter.PRO"
xdotool mousemove 235 988 click 1
sleep 3
import -window root "$shots/editordialogs2_layers.png"
xdotool key Escape
sleep 2
xdotool mousemove 160 960 click 1
sleep 1
xdotool key ctrl+f
sleep 3
xdotool type K1
xdotool key Return
sleep 4
import -window root "$shots/editordialogs2_find_hit.png"
stop_program
DRIVE
chmod +x "$work/drive.sh"
QT_QPA_PLATFORM=xcb MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
rm -rf "$work" || true
