#!/bin/sh
# Screenshots of the symbol library browser and the pick menu in the real program on a virtual
# X display, with the sample project open and the sample component database on, into
# docs/screenshots: the pick menu docked on the left with a menu of the shipped symbols, the
# browser on a library folder (shipped symbols under the sample database's symbol names) in
# icon view and in report view, and the component lookup its database button opens for the
# selected symbol, and the symbol menu's database view (Ctrl). Run after ./test.sh has built the program. Xvfb runs no window manager: the
# clicks are at fixed places of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
. scripts/sample_work.sh
# The library folder: shipped symbols copied under the symbol names of the sample database.
mkdir -p "$work/lib"
for pair in KM3:IEC_K3 KA:IEC_COIL QM3:IEC_QM3 F1P:IEC_FUSE XT:IEC_X BI:IEC_NO BO:IEC_NC W:IEC_W \
  PLC16:IEC_PLC_I; do
  cp "build-test/bin/Symbols/${pair#*:}.SYM" "$work/lib/${pair%%:*}.SYM"
done
printf '[Database]\r\nDatabaseOn=Yes\r\nDatabaseFile=%s\r\nDBTable=Parts\r\nArticleField=ARTNO\r\nAltArticleField=ALTART\r\nTypeField=TYP\r\nFunctionField=FUNC\r\nSymbolField=SYMBOL\r\nPinNameField=PINS\r\n[Libraries]\r\nSymbolPath=%s\r\n[SystemData]\r\nPickMenuAlign=2\r\nPickMenuNo=1\r\n[DisplaySetup]\r\nPickMenuOn=Yes\r\nPickMenuTabs=Yes\r\nSymbolMenuWatch=No\r\n' \
  "$work/db/Components.sqlite" "$work/lib/" >"$work/home/KvnCad.INI"
# The pick menu file: UTF-16 little-endian with byte-order mark and CRLF, a title and one pane a
# line (file;pins;title;type;article;state).
python3 - "$work/home/PickMenu.1" "$PWD/build-test/bin/Symbols/" <<'PY'
import sys
lines = ["Relays"] + [sys.argv[2] + n + ";;;;;0" for n in
         ("IEC_COIL.SYM", "IEC_NO.SYM", "IEC_NC.SYM", "IEC_LAMP.SYM", "IEC_PB_NO.SYM",
          "IEC_FUSE.SYM", "IEC_M3.SYM", "IEC_QM3.SYM")]
with open(sys.argv[1], "w", encoding="utf-16", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")
PY
cat >"$work/run.sh" <<STEPS
#!/bin/sh
export ASAN_OPTIONS=detect_leaks=0
export XDG_CACHE_HOME="$work/cache"
"$PWD/build-test/bin/mrlcad" "/N$work/home" "$work/MotorStarter.PRO" >"$work/log" 2>&1 &
pid=\$!
for i in \$(seq 1 60); do [ -n "\$(xdotool search --name MrlCAD | head -1)" ] && break; sleep 1; done
# The program's own start-up work has no event to wait for from outside: give it a moment.
sleep 8
shot() { sleep 2; import -window root "$shots/library_\$1.png"; }
shot pickmenu_docked_left
# Functions > Symbol menu...: the browser on the library folder, previews rendered and cached.
xdotool mousemove 219 8 click 1; sleep 1
xdotool mousemove 261 535 click 1; sleep 4
xdotool mousemove 662 245 click 1
shot browser_icons
# The tool bar's overflow, Database: the lookup of the components using KA.SYM's symbol.
xdotool mousemove 826 174 click 1; sleep 1
xdotool mousemove 878 195 click 1
shot browser_database_lookup
xdotool mousemove 1090 725 click 1; sleep 1
# Details: the report view.
xdotool mousemove 1345 174 click 1
shot browser_report
xdotool mousemove 1316 237 click 1; sleep 1
# Ctrl + Functions > Symbol menu... (the menu of the symbol command): the database view, which is
# the component lookup, not the browser.
xdotool mousemove 219 8 click 1; sleep 1
xdotool keydown ctrl; xdotool mousemove 261 381 click 1; sleep 0.5; xdotool keyup ctrl
shot symbol_menu_database_view
xdotool mousemove 1090 725 click 1
kill \$pid
for i in \$(seq 1 20); do kill -0 \$pid 2>/dev/null || break; sleep 1; done
kill -9 \$pid 2>/dev/null || true
wait \$pid || true
STEPS
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/run.sh"
