#!/bin/sh
# The component wizard in the real program on a virtual X display: the sample project open, a
# copy of the sample component database (with reference-id, kind and mechanical-symbol columns)
# switched on, the wizard started from the speed bar's CW button, a new article "RUN-1" of type
# "Real run relay" with reference id "K" written through the pages, and the record read back by
# python3's sqlite3. Pictures of the start and symbol pages go to docs/screenshots. Run after
# ./test.sh has built the program. Xvfb runs no window manager: the click is at a fixed place of
# the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
. scripts/sample_work.sh
python3 - "$work/db/Components.sqlite" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
for col in ("REFID TEXT(10)", "CWCODE TEXT(1)", "MECSYM TEXT(60)"):
    c.execute("ALTER TABLE Parts ADD COLUMN " + col)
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
import -window root "$shots/wizard_program_start.png"
xdotool key alt+n
sleep 2
xdotool type "RUN-1"
xdotool key Tab
xdotool type "Real run relay"
xdotool key alt+n
sleep 3
xdotool type "K"
import -window root "$shots/wizard_program_symbols.png"
xdotool key alt+n
sleep 2
# The mechanical page, then the field view's Next writes.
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
r = c.execute("SELECT ARTNO, TYP, REFID, CWCODE, MECSYM FROM Parts WHERE ARTNO = 'RUN-1'").fetchone()
assert r is not None, "RUN-1 was not written"
assert (r["TYP"], r["REFID"], r["CWCODE"], r["MECSYM"]) == ("Real run relay", "K", "N", "(IGNORE)"), dict(r)
print("written:", dict(r))
PY
