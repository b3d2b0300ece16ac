#!/bin/sh
# The component wizard's database symbol menu in the real program on a virtual X display: the
# sample project open, a copy of the sample component database whose articles of table code
# 0101 use the shipped symbols, the wizard started from the speed bar's CW button in mode Edit on
# article DEL-K1001 picked from the database, the menu opened by "Add symbol" (its lock-up box ticked), the first set
# taken with Enter and the article written; the record is read back by python3's sqlite3.
# Pictures of the menu and of the symbol page go to docs/screenshots (MRL_SHOTS overrides). Run
# after ./test.sh has built the program. Xvfb runs no window manager: the click is at a fixed
# place of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
. scripts/sample_work.sh
python3 - "$work/db/Components.sqlite" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
for col in ("REFID TEXT(10)", "CWCODE TEXT(1)", "MECSYM TEXT(60)"):
    c.execute("ALTER TABLE Parts ADD COLUMN " + col)
rows = c.execute("SELECT ARTNO FROM Parts WHERE MENULINK = '0101' ORDER BY ARTNO").fetchall()
sets = ["IEC_COIL;IEC_CO#2", "IEC_COIL;IEC_F_NC", "IEC_COIL_ON;IEC_CO;IEC_LAMP"]
for i, (art,) in enumerate(rows):
    c.execute("UPDATE Parts SET SYMBOL = ?, PINS = ? WHERE ARTNO = ?",
              (sets[i % 3], "A1,A2;13,14", art))
c.execute("UPDATE Parts SET SYMBOL = 'IEC_LAMP', PINS = 'X1,X2' WHERE ARTNO = 'DEL-K1001'")
c.commit()
PY
printf '[Database]\r\nDatabaseOn=Yes\r\nDatabaseFile=%s\r\nDBTable=Parts\r\nArticleField=ARTNO\r\nAltArticleField=ALTART\r\nTypeField=TYP\r\nFunctionField=FUNC\r\nSymbolField=SYMBOL\r\nPinNameField=PINS\r\nSymbolRefField=REFID\r\nMecSymbField=MECSYM\r\nDescriptionField=DESCR\r\nFabrikatField=MAKER\r\n[Libraries]\r\nSymbolPath=%s\r\n' \
  "$work/db/Components.sqlite" "$PWD/build-test/bin/Symbols/" >"$work/home/KvnCad.INI"
cat >"$work/run.sh" <<STEPS
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 10 "$PWD/build-test/bin/mrlcad" "/N$work/home" "$work/MotorStarter.PRO"
xdotool mousemove 868 36 click 1
sleep 4
xdotool key alt+e
sleep 2
xdotool type "DEL-K1001"
# The pick button beside the article takes the record's table code too.
xdotool key Tab space
sleep 4
# The look-up's article filter, then the one row found, then OK.
xdotool mousemove 547 699 click 1
xdotool type "DEL-K1001"
xdotool key Return
sleep 3
xdotool mousemove 700 294 click 1
sleep 1
xdotool mousemove 1090 704 click 1
sleep 3
xdotool key alt+n
sleep 3
xdotool key alt+a
sleep 4
import -window root "$shots/wizard_program_symbol_menu.png"
xdotool key Return
sleep 3
import -window root "$shots/wizard_program_menu_taken.png"
# Next of the symbol page and of the mechanical page, then the field view's Next (it has the
# focus) writes the article.
xdotool mousemove 973 693 click 1
sleep 2
xdotool key alt+n
sleep 2
xdotool key space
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
r = c.execute("SELECT SYMBOL, PINS FROM Parts WHERE ARTNO = 'DEL-K1001'").fetchone()
assert r is not None and r[0] != "IEC_LAMP", "the set from the menu was not written: %r" % (r,)
print("written:", r)
PY
