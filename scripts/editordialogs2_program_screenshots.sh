#!/bin/sh
# Screenshots of the text-link, component name and active-list dialogs, the symbol and line data
# dialogs, the select window and the symbol tool's accessory window in the real program on a virtual X display, into docs/screenshots. Run after
# ./test.sh has built the program. The sample's title texts lie on layer 3, and only the active
# layer's objects are picked: the layer dialog (View > Layers) makes layer 3 active first. Xvfb
# runs no window manager, so every click is at a fixed place of the 1600 x 1000 screen; the
# program's start-up and each dialog have no event to wait for from outside, hence the pauses.
set -e
cd "$(dirname "$0")/.."
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
work=$(mktemp -d)
mkdir -p "$work/home"
cp data/Samples/MotorStarter.PRO "$work/MotorStarter.PRO"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
# Each start on a fresh copy of the sample.
start() {
  rm -f "$work/~\\\$MotorStarter.PRO"
  cp "$PWD/data/Samples/MotorStarter.PRO" "$work/MotorStarter.PRO"
  start_program MrlCAD 10 "$PWD/build-test/bin/mrlcad" "/N:$work/home" "$work/MotorStarter.PRO"
}
# The edited project would ask to be saved: the run ends without asking.
stop() { stop_program KILL; }
# Text link: the text tool, layer 3 active, the title picked, Edit > Link Text, the subtitle
# added (it takes the first text's content).
start
xdotool mousemove 297 37 click 1; sleep 1
xdotool mousemove 112 8 click 1; sleep 1
xdotool mousemove 142 535 click 1; sleep 3
xdotool mousemove 688 450 click 1; sleep 1
xdotool mousemove 930 359 click 1; sleep 1
xdotool mousemove 930 612 click 1; sleep 2
xdotool mousemove 708 305 click 1; sleep 2
xdotool mousemove 72 8 click 1; sleep 2
xdotool mousemove 110 359 click 1; sleep 3
xdotool mousemove 708 380 click 1; sleep 2
xdotool mousemove 22 22 click 1; sleep 2
import -window root "$shots/editordialogs2_program_text_link.png"
stop
# Page 2, the symbol tool, a double click on the motor: its data dialog, then Name...
start
xdotool mousemove 134 962 click 1; sleep 3
xdotool mousemove 265 37 click 1; sleep 2
xdotool mousemove 415 648 click --repeat 2 --delay 120 1; sleep 5
import -window root "$shots/datadialogs2_program_symbol_data.png"
xdotool mousemove 567 331 click 1; sleep 4
import -window root "$shots/editordialogs2_program_component_name.png"
xdotool key Escape; sleep 1; xdotool key Escape; sleep 1
# The line tool, a double click on the N rail: the line data dialog.
xdotool mousemove 233 37 click 1; sleep 2
xdotool mousemove 691 222 click --repeat 2 --delay 120 1; sleep 5
import -window root "$shots/datadialogs2_program_line_data.png"
xdotool key Escape; sleep 1
stop
# Active list: -M1 given the location +CAB1 of its own (Name..., Location), then page 2's
# location changed to +FIELD (page data, Designation...) with the rename of that location:
# the list of the symbols that get a new designation.
start
xdotool mousemove 134 962 click 1; sleep 3
xdotool mousemove 265 37 click 1; sleep 2
xdotool mousemove 415 648 click --repeat 2 --delay 120 1; sleep 5
xdotool mousemove 567 331 click 1; sleep 4
xdotool mousemove 840 528 click 1; sleep 2
xdotool mousemove 605 507 click 1; sleep 1
xdotool mousemove 981 556 click 1; sleep 2
xdotool mousemove 1029 314 click 1; sleep 3
xdotool mousemove 1000 750 click 3; sleep 2
xdotool mousemove 1062 408 click 1; sleep 4
xdotool mousemove 670 815 click 1; sleep 4
xdotool mousemove 60 388 click 1; sleep 1
xdotool mousemove 582 597 click 1; sleep 4
xdotool mousemove 611 520 click 1; sleep 2
xdotool mousemove 879 612 click 1; sleep 4
import -window root "$shots/editordialogs2_program_active_list.png"
stop
# The symbol tool on a contact of -K1, pop-up Select name: the select window lists the six
# symbols of -K1 on pages 2 and 3; moved away, the drawing under it is painted again.
start
xdotool mousemove 134 962 click 1; sleep 3
xdotool mousemove 265 37 click 1; sleep 2
xdotool mousemove 440 364 click 1; sleep 2
xdotool mousemove 440 364 click 3; sleep 2
xdotool mousemove 505 791 click 1; sleep 4
import -window root "$shots/datadialogs2_program_select_window.png"
xdotool windowmove \$(xdotool search --name "Select by name" | head -1) 700 420; sleep 2
import -window root "$shots/datadialogs2_program_select_window_moved.png"
stop
# The symbol tool on the motor, Functions > Place mec accessory: the accessory window with a row
# typed by hand; Apply makes it one step, which the Edit menu offers to undo.
start
xdotool mousemove 134 962 click 1; sleep 3
xdotool mousemove 265 37 click 1; sleep 2
xdotool mousemove 415 650 click 1; sleep 2
xdotool mousemove 219 8 click 1; sleep 2
xdotool mousemove 277 799 click 1; sleep 4
xdotool mousemove 50 37 click --repeat 2 --delay 120 1; sleep 1
xdotool type "2"; xdotool key Tab; xdotool type "EP-100"; xdotool key Tab
xdotool type "End plate"; xdotool key Return; sleep 1
import -window root "$shots/datadialogs2_program_accessory_window.png"
xdotool mousemove 623 284 click 1; sleep 2
xdotool mousemove 72 8 click 1; sleep 2
import -window root "$shots/datadialogs2_program_accessory_undo.png"
xdotool key Escape; sleep 1
stop
DRIVE
chmod +x "$work/drive.sh"
QT_QPA_PLATFORM=xcb MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
rm -rf "$work" || true
