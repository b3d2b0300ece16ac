#!/usr/bin/env bash
# outside_work_check.sh [program folder]: the real program under Xvfb driven from outside: a
# command file opens a copy of the sample, exports it to PDF (read back by pdftotext and qpdf)
# and ends the program; then the Tools menu with a module's entries and the About box are shot
# into docs/screenshots/, with the status bar's watch buttons and the modules dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--on-display" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --on-display "${1:-build/bin}"
fi
bin=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f "$bin/ShotTools.mif" "$bin/ShotTool.so" "$bin/ShotReport.MIF"' EXIT
export HOME=$work ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
mkdir -m700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
cp data/Samples/MotorStarter.PRO "$work/Plant.PRO"
# The settings name the module and a tool of the user's (the program keeps them from then on).
printf '[Plugins]\r\nShotTools.mif=\r\n[Tools]\r\nEdit notes=/usr/bin/true %%HOMEDIR%%notes.txt\r\n' \
  >"$work/KvnCad.INI"
printf 'FILEOPEN %%CURDIR%%Plant.PRO\r\nFILESAVEAS .PDF\r\nFILEEXIT NO\r\n' >"$work/export.cmd"
timeout 300 "$bin/mrlcad" "/N$work" "$work/export.cmd" >"$work/run.out" 2>&1
qpdf --check "$work/Plant.pdf" >/dev/null
# The drawing's texts are strokes of the program's own font: pdftotext must read the file, the
# pages are counted by qpdf.
pdftotext "$work/Plant.pdf" /dev/null
pages=$(qpdf --show-npages "$work/Plant.pdf")
[ "$pages" -ge 1 ] || { echo "no pages in the PDF"; exit 1; }
echo "command file: Plant.pdf written, $pages pages"

# A module with two Tools entries and one tool of the user's.
printf '[Plugin]\r\nMenu1=Tools\r\nName1=Check wire numbers\r\nCmd1=ShotTool.dll\r\nIndex1=1\r\n'\
'Menu2=Tools\r\nName2=Export to the plant database\r\nCmd2=ShotTool.dll,0,0,P\r\nIndex2=2\r\n' \
  >"$bin/ShotTools.mif"
: >"$bin/ShotTool.so"
printf '[Modul]\r\nMenu=Tools\r\nName=Plant report\r\nCmd=/usr/bin/true\r\nTitle=Plant report (tool)\r\n' \
  >"$bin/ShotReport.MIF"
"$bin/mrlcad" "/N$work" >"$work/run2.out" 2>&1 &
pid=$!
w=""
for _ in $(seq 1 240); do
  w=$(xdotool search --onlyvisible --pid $pid --name . 2>/dev/null | tail -1 || true)
  [ -n "$w" ] && [ "$(xdotool getwindowgeometry "$w" | grep -o 'Geometry: [0-9]*' | grep -o '[0-9]*')" -gt 900 ] && break
  sleep 0.5
done
sleep 3
xdotool windowfocus --sync "$w" 2>/dev/null || true
# The floating overview window starts over the right end of the status bar: moved aside.
for id in $(xdotool search --onlyvisible --pid $pid --name . 2>/dev/null); do
  [ "$(xdotool getwindowname "$id")" = "Overview" ] && xdotool windowmove --sync "$id" 600 300
done
sleep 2
# The bottom of the screen: the status bar with its watch buttons at the right end.
import -window root -crop 1600x60+0+940 +repage docs/screenshots/mainwindow_status_buttons.png
xdotool key alt+t
sleep 1
import -window root docs/screenshots/mainwindow_tools_menu.png
xdotool key Escape
sleep 0.5
xdotool key alt+h
sleep 0.5
xdotool key a
sleep 2
import -window root docs/screenshots/mainwindow_about_box.png
for tab in 1 2 3; do
  xdotool key ctrl+Tab
  sleep 0.7
  import -window root "docs/screenshots/mainwindow_about_box_$tab.png"
done
xdotool key Escape
sleep 0.5
xdotool key alt+f
sleep 0.7
xdotool key m
sleep 2
import -window root docs/screenshots/mainwindow_modules_dialog.png
xdotool key Escape
sleep 0.5
kill -TERM $pid
wait $pid || true
echo "written: docs/screenshots/mainwindow_tools_menu.png, mainwindow_about_box*.png," \
  "mainwindow_status_buttons.png, mainwindow_modules_dialog.png"
