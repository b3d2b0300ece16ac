#!/bin/sh
# A jumper built with the component wizard in the real program on a virtual X display: the
# sample project open, a copy of the sample component database (with reference-id, kind,
# mechanical-symbol and pack-unit columns) switched on, the wizard started from the speed bar's CW
# button, a new article "JMP-RUN" of kind "Jumper links" with three links 5 mm apart written
# through the pages, and the record read back by python3's sqlite3. A picture of the jumper page
# goes to docs/screenshots. Run after ./test.sh has built the program. Xvfb runs no window
# manager: the clicks are at fixed places of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
. scripts/sample_work.sh
python3 - "$work/db/Components.sqlite" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
for col in ("REFID TEXT(10)", "CWCODE TEXT(1)", "MECSYM TEXT(60)", "PACKUNIT TEXT(20)"):
    c.execute("ALTER TABLE Parts ADD COLUMN " + col)
c.commit()
PY
printf '[Database]\r\nDatabaseOn=Yes\r\nDatabaseFile=%s\r\nDBTable=Parts\r\nArticleField=ARTNO\r\nAltArticleField=ALTART\r\nTypeField=TYP\r\nFunctionField=FUNC\r\nSymbolField=SYMBOL\r\nPinNameField=PINS\r\nSymbolRefField=REFID\r\nMecSymbField=MECSYM\r\nPackUnitField=PACKUNIT\r\nDescriptionField=DESCR\r\nFabrikatField=MAKER\r\n' \
  "$work/db/Components.sqlite" >"$work/home/KvnCad.INI"
cat >"$work/run.sh" <<STEPS
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 10 "$PWD/build-test/bin/mrlcad" "/N$work/home" "$work/MotorStarter.PRO"
xdotool mousemove 868 36 click 1
sleep 4
xdotool key alt+n
sleep 2
xdotool type "JMP-RUN"
# The kind box: clicked (its list opens and is closed again), then one down to the jumper links.
xdotool mousemove 757 379 click 1
sleep 2
xdotool key Escape
sleep 1
xdotool key Down
sleep 1
import -window root "$shots/wizard_program_article.png"
xdotool key alt+n
sleep 3
xdotool type "X"
# The number of links: clicked (list opened and closed), two down to 3.
xdotool mousemove 827 303 click 1
sleep 2
xdotool key Escape
sleep 1
xdotool key Down Down
sleep 1
import -window root "$shots/wizard_program_jumper.png"
# Next of the jumper page, then the field view's Next writes; Finish and Close.
xdotool key alt+n
sleep 2
xdotool key alt+n
sleep 3
xdotool key alt+f
sleep 2
xdotool key alt+l
sleep 2
stop_program
STEPS
chmod +x "$work/run.sh"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$work/run.sh"
python3 - "$work/db/Components.sqlite" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.row_factory = sqlite3.Row
r = c.execute("SELECT ARTNO, REFID, CWCODE, PINS, MECSYM, SYMBOL FROM Parts WHERE ARTNO = 'JMP-RUN'").fetchone()
assert r is not None, "JMP-RUN was not written"
assert (r["REFID"], r["CWCODE"], r["PINS"], r["MECSYM"]) == ("X", "J", "#2", "#X5mm"), dict(r)
print("written:", dict(r))
PY
