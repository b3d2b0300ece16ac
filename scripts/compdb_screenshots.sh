#!/bin/sh
# Screenshots of the component database windows in the real program on a virtual X display,
# with the sample project open and the sample component database on, into docs/screenshots:
# the available-symbols window docked on the right (View > Avail window), the database pick
# window of the PLC -A1 (the sample's one component with an article) with its inputs and
# outputs tabs (a double click on its row), the library alias dialog (Options > Folder > Library
# aliases) and the results of a database update of the whole project in the result window
# (Functions > Database > DB Update: the PLC's type texts replaced, symbols without article
# reported); in a second start the floating pick window docked in the available-symbols window,
# filled for the selected PLC input; in a third the pick by article and by type (Functions >
# Database > DB Article / DB Type) with texts the database has no single record for, which open
# the database lookup on the records that begin with them. Run after ./test.sh has built the program. Xvfb runs no
# window manager: the clicks are at fixed places of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
. scripts/sample_work.sh
printf '[Database]\r\nDatabaseOn=Yes\r\nDatabaseFile=%s\r\nDBTable=Parts\r\nArticleField=ARTNO\r\nAltArticleField=ALTART\r\nTypeField=TYP\r\nFunctionField=FUNC\r\nSymbolField=SYMBOL\r\nPinNameField=PINS\r\nDescriptionField=DESCR\r\nFabrikatField=MAKER\r\n[Libraries]\r\nSymbolPath=%s\r\n[LibraryAlias]\r\nSYM=%s\r\nDB=%s\r\n' \
  "$work/db/Components.sqlite" "$PWD/build-test/bin/Symbols/" "$PWD/build-test/bin/Symbols/" \
  "$work/db/" >"$work/home/KvnCad.INI"
cat >"$work/run.sh" <<STEPS
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 8 "$PWD/build-test/bin/mrlcad" "/N$work/home" "$work/MotorStarter.PRO"
shots="$shots" shot_prefix=compdb_
# The control circuit page in the symbol command (the tool bar's S), then View > Avail window.
xdotool mousemove 151 962 click 1; sleep 2
xdotool mousemove 265 37 click 1; sleep 1
xdotool mousemove 112 8 click 1; sleep 1
xdotool mousemove 160 623 click 1
shot avail_docked
# The row of -A1: only its right end shows beside the view window that lies over the list.
xdotool mousemove 1560 64 click --repeat 2 --delay 80 1
shot pick_plc_tabs
xdotool key Escape; sleep 1
# Options > Options, the folder page, its library aliases button.
xdotool mousemove 327 8 click 1; sleep 1
xdotool key Down Return
for i in \$(seq 1 60); do xdotool search --name '^Options\$' >/dev/null 2>&1 && break; sleep 1; done
xdotool key Down Down Down Down Down; sleep 1
xdotool mousemove 1233 517 click 1
shot alias_dialog
xdotool key Escape; sleep 1
xdotool key Escape; sleep 1
# Functions > Database > DB Update: the PLC's types replaced, symbols without article reported.
xdotool mousemove 219 8 click 1; sleep 1
xdotool mousemove 243 117; sleep 1
xdotool mousemove 500 117; sleep 0.3
xdotool mousemove 540 205 click 1; sleep 2
xdotool mousemove 635 363 click 1
xdotool mousemove 631 562 click 1
xdotool mousemove 631 584 click 1
xdotool mousemove 828 615 click 1
shot update_results
stop_program
STEPS
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/run.sh"

# A second start with the floating pick window of the selection (Options: show available
# automatically): selecting the PLC's input fills it in the available-symbols window's bottom
# pane, where it docks by default. The overview window lies over that pane and is closed first.
mv "$work/home/KvnCad.INI" "$work/KvnCad.INI"
rm -rf "$work/home" && mkdir -p "$work/home"
mv "$work/KvnCad.INI" "$work/home/"
printf '[DisplaySetup]\r\nAutoActivateShowAvail=Yes\r\n' >>"$work/home/KvnCad.INI"
cp data/Samples/MotorStarter.PRO "$work/"
cat >"$work/run2.sh" <<STEPS
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 8 "$PWD/build-test/bin/mrlcad" "/N$work/home" "$work/MotorStarter.PRO"
shots="$shots" shot_prefix=compdb_
xdotool mousemove 151 962 click 1; sleep 2
xdotool mousemove 265 37 click 1; sleep 1
xdotool mousemove 112 8 click 1; sleep 1
xdotool mousemove 160 623 click 1; sleep 2
xdotool mousemove 596 531 click 1; sleep 2
xdotool mousemove 1586 755 click 1
shot pick_docked
stop_program
STEPS
chmod +x "$work/run2.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/run2.sh"

# A third start: pick by article "DEL-K10" and by type "Contactor K5", each answered by the
# lookup on the records beginning with the text.
cp data/Samples/MotorStarter.PRO "$work/"
cat >"$work/run3.sh" <<STEPS
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 8 "$PWD/build-test/bin/mrlcad" "/N$work/home" "$work/MotorStarter.PRO"
shots="$shots" shot_prefix=compdb_
# Functions > Database, then its item at (X, Y); the text typed into the prompt.
pick() {
  xdotool mousemove 219 8 click 1; sleep 1
  xdotool mousemove 243 117; sleep 1
  xdotool mousemove 500 117; sleep 0.5
  xdotool mousemove \$1 \$2 click 1; sleep 2
  xdotool key ctrl+a; xdotool type --delay 50 "\$3"; sleep 0.5
  xdotool key Return
}
xdotool mousemove 151 962 click 1; sleep 2
pick 538 161 DEL-K10
shot pick_by_article
xdotool key Escape; sleep 2
pick 533 183 "Contactor K5"
shot pick_by_type
xdotool key Escape; sleep 1
stop_program
STEPS
chmod +x "$work/run3.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/run3.sh"
