#!/bin/sh
# Screenshots of the options dialog in the real program on a virtual X display, with the sample
# project open, into docs/screenshots: every page this program has, one after the other (the
# arrow keys of the page buttons), with the administrator's lock on the cross-hair box visible
# on the pointer page, a logo opened on the project data page and a second header chosen on the
# page data page. Run after ./test.sh has built the program.
set -e
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The administrator file is read from the program folder: a folder of links to the built one,
# with the program hard-linked so that it finds its folder there.
mkdir -p "$work/prog" "$work/home"
for f in "$PWD"/build-test/bin/*; do ln -s "$f" "$work/prog/"; done
rm "$work/prog/mrlcad"
ln "$PWD/build-test/bin/mrlcad" "$work/prog/mrlcad"
printf '[DisplaySetup]\r\nHints=Yes\r\nCrossHair=!\302\247Yes\r\n' > "$work/prog/KvnSys.ini"
cp data/Samples/MotorStarter.PRO "$work/"
# A logo picture, and a second header list in the settings for the page data page.
convert -size 240x120 gradient:'#1f5f9f'-'#9fdfff' -fill white -draw 'circle 120,60 120,20' \
  "$work/logo.png"
printf '[PageHeaders2]\r\nPageHeader1=%s\r\n' "$PWD/data/Symbols/TITLE_A3.SYM" > "$work/home/KvnCad.INI"
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
start_program MotorStarter 4 "$work/prog/mrlcad" "/N:$work/home" "$work/MotorStarter.PRO"
shots="$shots" shot_prefix=options_
# Options > Options: every page with the project open; the first button is focused.
xdotool mousemove 327 8 click 1; sleep 1
xdotool key Down Return
for i in \$(seq 1 120); do xdotool search --name '^Options\$' >/dev/null 2>&1 && break; sleep 1; done
# Every page from the page setup on, by the arrow keys of the page buttons.
xdotool key Down
for page in pagesetup remarks pointer libraries tools database system texts basic extras; do
  xdotool key Down; shot \$page
done
# Project data with a logo: the open button of logo 1 and a picture typed into the file dialog.
xdotool mousemove 370 136 click 1; sleep 1
xdotool mousemove 988 584 click 1
for i in \$(seq 1 60); do xdotool search --onlyvisible --name '^Open' >/dev/null 2>&1 && break; sleep 1; done
sleep 1
xdotool type "$work/logo.png"; xdotool key Return
shot project
# Page data with both headers: the second header chosen on its tab (the first is the page's).
xdotool mousemove 370 162 click 1; sleep 1
xdotool mousemove 1048 705 click 1; sleep 1
xdotool mousemove 1048 737 click 1; sleep 1
xdotool key Down Return
shot pagedata
xdotool key Escape; sleep 1
# The logo changed the project: the program may ask about saving, so it is stopped for good.
stop_program
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
