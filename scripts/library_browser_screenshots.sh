#!/bin/sh
# Screenshots of the symbol library browser and the pick menu in the real program on a virtual
# X display, with the sample project open and the sample component database on, into
# docs/screenshots: the pick menu docked on the left (a menu of a selector switch with states,
# a coil with component data and shipped symbols), its state popup open, its options and pane
# data dialogs, a pane's information; the browser on a library folder (shipped symbols under
# the sample database's symbol names) in icon view and in report view, the component lookup its
# database button opens for the selected symbol, the symbol menu's database view (Ctrl), the
# history page, the group page with a group, the get-symbol dialog it opens and the
# preview-caching dialog. Run
# after ./test.sh has built the program. Xvfb runs no window manager: the clicks are at fixed
# places of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
. scripts/sample_work.sh
# The library folder: shipped symbols copied under the symbol names of the sample database.
mkdir -p "$work/lib"
for pair in KM3:IEC_K3 KA:IEC_COIL QM3:IEC_QM3 F1P:IEC_FUSE XT:IEC_X BI:IEC_NO BO:IEC_NC W:IEC_W \
  PLC16:IEC_PLC_I; do
  cp "build-test/bin/Symbols/${pair#*:}.SYM" "$work/lib/${pair%%:*}.SYM"
done
printf '[Database]\r\nDatabaseOn=Yes\r\nDatabaseFile=%s\r\nDBTable=Parts\r\nArticleField=ARTNO\r\nAltArticleField=ALTART\r\nTypeField=TYP\r\nFunctionField=FUNC\r\nSymbolField=SYMBOL\r\nPinNameField=PINS\r\n[Libraries]\r\nSymbolPath=%s\r\n[SystemData]\r\nPickMenuAlign=2\r\nPickMenuNo=1\r\n[LastUsed]\r\nSymbolGroupsPath=%s\r\n[DisplaySetup]\r\nPickMenuOn=Yes\r\nPickMenuTabs=Yes\r\nSymbolMenuWatch=No\r\n' \
  "$work/db/Components.sqlite" "$work/lib/" "$work/groups" >"$work/home/KvnCad.INI"
# A symbol with states (the shipped ones have none), in a folder of its own: a three-position
# selector switch whose lever figures belong to states 1 to 3, each state with a title.
mkdir -p "$work/states"
python3 - "$work/states/SELECTOR.SYM" <<'PY'
import sys
def poly(state, *pts):
    return [".Poly 0 0 0 0 0 0 0 0 0 0 250 0 0 %d 0 0 0 0 0" % state] + \
        [".pt 0 %d %d 0 0" % p for p in pts] + [".EndPoly"]
def pin(name, y):
    return [".con 0 %d 0 0 1 0 0 \"\" 0 0 0" % y,
            ".PinName %s -600 %d 0 20 0 0 5 0 0 0 0 0 0 0 0 0 0" % (name, y - 1000 if y > 0 else y + 1000)]
lines = [".KvnCADSymbol SELECTOR.SYM -3000 -5000 3000 5000 0 '04-03-2026 09:30:00' 4 V17.0",
         ".Title 'Selector switch' 1033",
         ".AppData ' [StateTitles]'", ".AppData 'State1=Hand'", ".AppData 'State2=Off'",
         ".AppData 'State3=Automatic'"]
lines += poly(0, (0, 5000), (0, 2500)) + poly(0, (0, -5000), (0, -2500))
lines += poly(1, (0, -2500), (-2500, 2000)) + poly(2, (0, -2500), (0, 2500))
lines += poly(3, (0, -2500), (2500, 2000))
lines += [".Name -S 3500 0 0 30 0 0 3 0 0 0 0 0 0 0 0 0 0",
          ".Type \"\" 0 0 0 50 0 0 0 0 0 0 0 0 0 0 0 0 0",
          ".Article \"\" 0 0 0 50 0 0 0 0 0 0 0 0 0 0 0 0 0",
          ".Func \"\" 0 0 0 50 0 0 0 0 0 0 0 0 0 0 0 0 0"]
lines += pin("1", 5000) + pin("2", -5000) + [".EndType"]
with open(sys.argv[1], "w", encoding="utf-8-sig", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")
PY
# The pick menu file: UTF-16 little-endian with byte-order mark and CRLF, a title and one pane a
# line (file;name;type;article;function;state;title); the selector first, then a coil with its
# component data and two alternatives ("#+#" lines).
python3 - "$work/home/PickMenu.1" "$PWD/build-test/bin/Symbols/" "$work/states/" <<'PY'
import sys
lines = ["Relays", sys.argv[3] + "SELECTOR.SYM;;;;;0",
         sys.argv[2] + "IEC_COIL.SYM;;Relay KA11;ARK-KA1011;Relay;0;Relay coil 24 V DC",
         "#+#;;Relay KA02;BRA-KA1002;Relay;;Relay, 2 NO", "#+#;;Relay KA20;EST-KA1020;Relay;;Relay, 2 NC"]
lines += [sys.argv[2] + n + ";;;;;0" for n in
          ("IEC_NO.SYM", "IEC_NC.SYM", "IEC_LAMP.SYM", "IEC_PB_NO.SYM", "IEC_FUSE.SYM", "IEC_M3.SYM")]
with open(sys.argv[1], "w", encoding="utf-16", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")
PY
# The browser's history (newest first) and a symbol group, both UTF-16 with byte-order mark, one
# full file name a line; the group folder is the one the browser remembers.
mkdir -p "$work/groups/Motor circuits"
python3 - "$work/home/SymbHist.ini" "$work/groups/Motor circuits/Direct-on-line.psl" "$work/lib/" <<'PY'
import sys
for target, names in ((sys.argv[1], ("KA.SYM", "QM3.SYM", "F1P.SYM", "BI.SYM")),
                      (sys.argv[2], ("QM3.SYM", "KM3.SYM", "W.SYM", "XT.SYM"))):
    with open(target, "w", encoding="utf-16", newline="\r\n") as f:
        f.write("\n".join(sys.argv[3] + n for n in names) + "\n")
PY
cat >"$work/run.sh" <<STEPS
#!/bin/sh
export XDG_CACHE_HOME="$work/cache"
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MrlCAD 8 "$PWD/build-test/bin/mrlcad" "/N$work/home" "$work/MotorStarter.PRO"
shots="$shots" shot_prefix=library_
shot pickmenu_docked_left
# The selector's pane: resting on it opens the state popup by itself; the mouse on state 2
# highlights it and its title shows beside it.
xdotool mousemove 90 300; sleep 1
xdotool mousemove 90 100; sleep 3
xdotool mousemove 40 200; sleep 0.5
xdotool mousemove 30 255
shot pickmenu_state_popup
xdotool key Escape; sleep 1
# The context menu of the make contact's pane: Menu options...
xdotool mousemove 90 400; sleep 0.5
xdotool mousemove 90 230 click 3; sleep 1
xdotool mousemove 160 552 click 1
shot pickmenu_options_dialog
xdotool key Escape; sleep 1
# The coil's pane: Item data... (its data and the two alternatives).
xdotool mousemove 90 400; sleep 0.5
xdotool mousemove 90 175 click 3; sleep 1
xdotool mousemove 150 339 click 1
shot pickmenu_data_dialog
xdotool key Escape; sleep 1
# Its Information...: the object information of the pane's item.
xdotool mousemove 90 400; sleep 0.5
xdotool mousemove 90 175 click 3; sleep 1
xdotool mousemove 150 383 click 1
shot pickmenu_information
xdotool key Escape; sleep 1
# Functions > Symbol menu...: the browser on the library folder, previews rendered and cached.
xdotool mousemove 219 8 click 1; sleep 1
xdotool mousemove 261 535 click 1; sleep 4
# F5 lists the folder again, now from the pictures the first listing cached.
xdotool mousemove 900 500 click 1; xdotool key F5; sleep 3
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
xdotool mousemove 1090 725 click 1; sleep 1
# The browser again, in large icons: the history page, then the group page with the group
# selected, and its list's Add symbols...: the get-symbol dialog. The symbol command is on now,
# so Functions shows its own items and Symbol menu... stands higher.
xdotool mousemove 219 8 click 1; sleep 1
xdotool mousemove 261 381 click 1; sleep 4
xdotool mousemove 1235 174 click 1; sleep 1
xdotool mousemove 572 174 click 1
shot browser_history
xdotool mousemove 377 174 click 1; sleep 2
xdotool mousemove 213 201 click 1; sleep 1
xdotool mousemove 300 219 click 1
shot browser_groups
xdotool mousemove 900 500 click 3; sleep 1
xdotool mousemove 960 511 click 1; sleep 2
shot get_symbol_dialog
# Escape closes the dialog or the browser (which closes the dialog); the second one whichever
# is left. Then the browser once more, on its folder page: Build previews... opens the caching
# dialog on the listed folder.
xdotool key Escape; sleep 1
xdotool key Escape; sleep 1
xdotool mousemove 219 8 click 1; sleep 1
xdotool mousemove 261 381 click 1; sleep 3
xdotool mousemove 233 174 click 1; sleep 2
xdotool mousemove 1316 720 click 1
shot caching_dialog
xdotool key Escape; sleep 1
stop_program
STEPS
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/run.sh"
