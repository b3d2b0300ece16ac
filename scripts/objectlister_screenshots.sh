#!/bin/sh
# Screenshots of the object lister in the real program on a virtual X display, into
# docs/screenshots: the sample project's symbols view, sorted by name as it opens, and the
# terminals view in selection mode (a terminal chosen by going to it from the full lister). Run
# after ./test.sh has built the program. Xvfb runs no window manager, so the clicks are at fixed
# places of the 1600 x 1000 screen: the Functions menu, its "Object viewer..." item (whose place
# depends on the drawing tool in use), the lister's tabs and rows at the top left.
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
xdotool mousemove 219 8 click 1
sleep 1
xdotool mousemove 260 578 click 1
sleep 3
import -window root -crop 760x400+0+0 "$shots/objectlister_symbols.png"
# The terminals tab, then a double click on its first row goes to that terminal and selects it.
xdotool mousemove 355 13 click 1
sleep 2
xdotool mousemove 60 100 click --repeat 2 --delay 80 1
sleep 2
# The full lister covers the menu: move it down, then open the lister on the selection. The
# go-to made the symbol tool current, which moves "Object viewer..." up the menu.
xdotool windowmove "\$(xdotool search --name '^Object lister' | head -1)" 0 560
sleep 1
xdotool mousemove 219 8 click 1
sleep 1
xdotool mousemove 260 425 click 1
sleep 3
sel=\$(xdotool search --onlyvisible --name '^Object lister' | while read w; do
  eval "\$(xdotool getwindowgeometry --shell \$w)"; [ "\$Y" -lt 500 ] && echo \$w; done | head -1)
eval "\$(xdotool getwindowgeometry --shell \$sel)"
import -window root -crop "\${WIDTH}x\${HEIGHT}+\${X}+\${Y}" "$shots/objectlister_terminals_selection.png"
stop_program
DRIVE
chmod +x "$work/drive.sh"
QT_QPA_PLATFORM=xcb MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
rm -rf "$work" || true
# The program was killed with the project open: its lock file beside the project stays behind.
rm -f "data/Samples/~\$MotorStarter.PRO"
