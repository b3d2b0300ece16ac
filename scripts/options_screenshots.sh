#!/bin/sh
# Screenshots of the options dialog in the real program on a virtual X display, with the sample
# project open, into docs/screenshots: every page this program has, one after the other (the
# arrow keys of the page buttons), with the administrator's lock on the cross-hair box visible
# on the pointer page. Run after ./test.sh has built the program.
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
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
export ASAN_OPTIONS=detect_leaks=0
"$work/prog/mrlcad" "/N:$work/home" "$work/MotorStarter.PRO" >"$work/log" 2>&1 &
pid=\$!
for i in \$(seq 1 120); do xdotool search --name MotorStarter >/dev/null 2>&1 && break; sleep 1; done
# The program's own start-up work has no event to wait for from outside: give it a moment.
sleep 4
shot() { sleep 2; import -window root "$shots/options_\$1.png"; }
# Options > Options: every page with the project open; the first button is focused.
xdotool mousemove 327 8 click 1; sleep 1
xdotool key Down Return
for i in \$(seq 1 120); do xdotool search --name '^Options\$' >/dev/null 2>&1 && break; sleep 1; done
shot pointer
for page in tools database system texts basic extras; do
  xdotool key Down; shot \$page
done
xdotool key Escape; sleep 1
kill \$pid; wait \$pid || true
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
