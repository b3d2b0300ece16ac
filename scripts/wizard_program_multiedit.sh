#!/bin/sh
# The component wizard's multiple edit in the real program on a virtual X display: the sample
# project open, a copy of the sample component database in which 30 articles share the type
# "BULK30", the wizard started from the speed bar's CW button, Edit clicked with Ctrl held, the
# default filter line given the value BULK30, Next, the reference id typed on the symbol page,
# Next through the mechanical page to the field view and its Next confirmed; the 30 records
# (and no other) are read back by python3's sqlite3. Pictures of the filter page and of the symbol page go to docs/screenshots
# (MRL_SHOTS overrides). Run after ./test.sh has built the program. Xvfb runs no window manager:
# the clicks are at fixed places of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
. scripts/sample_work.sh
python3 - "$work/db/Components.sqlite" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
for col in ("REFID TEXT(10)", "CWCODE TEXT(1)", "MECSYM TEXT(60)"):
    c.execute("ALTER TABLE Parts ADD COLUMN " + col)
rows = c.execute("SELECT ARTNO FROM Parts ORDER BY ARTNO LIMIT 30 OFFSET 40").fetchall()
c.executemany("UPDATE Parts SET TYP = 'BULK30' WHERE ARTNO = ?", rows)
c.commit()
PY
printf '[Database]\r\nDatabaseOn=Yes\r\nDatabaseFile=%s\r\nDBTable=Parts\r\nArticleField=ARTNO\r\nAltArticleField=ALTART\r\nTypeField=TYP\r\nFunctionField=FUNC\r\nSymbolField=SYMBOL\r\nPinNameField=PINS\r\nSymbolRefField=REFID\r\nMecSymbField=MECSYM\r\nDescriptionField=DESCR\r\nFabrikatField=MAKER\r\n' \
  "$work/db/Components.sqlite" >"$work/home/KvnCad.INI"
cat >"$work/run.sh" <<STEPS
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 10 "$PWD/build-test/bin/mrlcad" "/N$work/home" "$work/MotorStarter.PRO"
xdotool mousemove 868 36 click 1
sleep 4
xdotool mousemove 503 311 keydown ctrl click 1 keyup ctrl
sleep 4
# The default line's value, then Next.
xdotool mousemove 898 295 click 1
xdotool type "BULK30"
sleep 2
import -window root "$shots/wizard_program_multiedit.png"
xdotool mousemove 1038 692 click 1
sleep 4
# The reference id is taken up by typing it (its label turns black); the symbols stay grey.
xdotool mousemove 668 275 click 1
xdotool type "KM"
sleep 1
import -window root "$shots/wizard_program_multiedit_symbols.png"
xdotool mousemove 976 692 click 1
sleep 3
# The mechanical page, then the field view's Next; the confirmation's default is Yes.
xdotool key alt+n
sleep 3
xdotool key alt+n
sleep 3
xdotool key Return
sleep 5
xdotool key Return
sleep 2
stop_program
STEPS
chmod +x "$work/run.sh"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$work/run.sh"
python3 - "$work/db/Components.sqlite" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
q = lambda s: c.execute(s).fetchone()[0]
done = q("SELECT COUNT(*) FROM Parts WHERE TYP = 'BULK30' AND REFID = 'KM'")
others = q("SELECT COUNT(*) FROM Parts WHERE TYP <> 'BULK30' AND REFID IS NOT NULL")
assert (done, others) == (30, 0), "written: %d of 30, others: %d" % (done, others)
print("written: 30 articles, no other")
PY
