#!/bin/sh
# Screenshots of the wire numbering dialog (its Function and Format tabs) and of the PLC list
# import wizard on its changes page, from the program itself on a virtual X display, into
# docs/screenshots. Run after ./test.sh has built the program. The sample project's PLC inputs
# and outputs get an I/O status in a copy (the sample has none), a PLC list definition and a
# PLC list are written beside it, and the settings name the definition. Xvfb runs no window
# manager, so the clicks are at fixed places of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
work=$(mktemp -d)
mkdir -p "$work/home" "$work/defs"
python3 - "$PWD/data/Samples/MotorStarter.PRO" "$work/MotorStarter.PRO" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\n')
for i, l in enumerate(lines[:-1]):
    if l.startswith(b'.con ') and lines[i + 1].split(b' ')[:2] in ([b'.PinName', b'I0.0'], [b'.PinName', b'Q0.0']):
        f = l.split(b' ')
        f[7] = b'19'
        lines[i] = b' '.join(f)
open(sys.argv[2], 'wb').write(b'\n'.join(lines))
PY
printf '[ID]\r\nProgram=MrlCAD\r\nVersion=17.0\r\nListType=PLCList\r\n[FIELDS]\r\nField1=Pin:205:8:0\r\nField2=Address:206:8:0\r\nField3=Label:207:16:0\r\nField4=Description:208:24:0\r\n[FILEFORMAT]\r\nFormat=0\r\nSepChar=59\r\nHeader=1\r\nFileExt=.TXT\r\n' >"$work/defs/IO-list.plc"
printf 'Pin;Address;Label;Description\r\nI0.0;%%I0.0;Start;Start conveyor^push button\r\nQ0.0;%%Q0.0;Run;Conveyor running\r\nI0.7;%%I0.7;Spare;Not wired\r\n' >"$work/io.txt"
printf '[LastUsed]\nPLCFormatName=%s/defs/IO-list.plc\nListDefFilePath=%s/defs/\n' "$work" "$work" >"$work/home/KvnCad.INI"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MotorStarter 5 "$PWD/build-test/bin/mrlcad" "/N:$work/home" "$work/MotorStarter.PRO"
# Page 2, Functions > Wire numbers...: the dialog, then its Format tab.
xdotool mousemove 134 962 click 1; sleep 2
xdotool mousemove 219 8 click 1; sleep 2
xdotool mousemove 260 733 click 1; sleep 3
D=\$(xdotool search --name "^Wire numbering\\\$" | head -1)
import -window "\$D" "$shots/lists_wireno_dialog.png"
eval \$(xdotool getwindowgeometry --shell \$D)
xdotool mousemove \$((X+110)) \$((Y+20)) click 1; sleep 2
import -window "\$D" "$shots/lists_wireno_format.png"
xdotool key Escape; sleep 2
# Lists > PLC list import...: the definition, the list file browsed for, the list read, the changes.
xdotool mousemove 276 8 click 1; sleep 2
xdotool mousemove 335 359 click 1; sleep 3
P=\$(xdotool search --name "^Import PLC list\\\$" | head -1)
xdotool key Return; sleep 2
xdotool mousemove 1047 359 click 1; sleep 3
xdotool type --delay 50 "$work/io.txt"; sleep 1
xdotool key Return; sleep 2
xdotool mousemove 982 697 click 1; sleep 3
xdotool mousemove 982 697 click 1; sleep 3
import -window "\$P" "$shots/lists_plc_import_changes.png"
stop_program
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
# The killed program may still be writing its settings.
sleep 2
rm -rf "$work" || true
