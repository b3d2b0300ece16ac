#!/bin/sh
# The desktop opens a project file in the running program. On a private desktop (XDG folders in
# a temporary folder, so the user's own is never touched) the program registers its types
# (/regserver); xdg-mime must then name our type for a ".PRO" file and our entry as its default,
# and that entry's Exec line, started the way a file manager starts it, must hand the file to the
# running program, whose window then shows it. Run after ./test.sh has built the program; exits
# with 1 when a step fails.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/xdg/data" "$work/xdg/config" "$work/xdg/sys"
cp data/Samples/MotorStarter.PRO "$work/"
cp data/Samples/MotorStarter.PRO "$work/FromDesktop.PRO"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
set -eu
export ASAN_OPTIONS=detect_leaks=0
export XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config"
export XDG_DATA_DIRS="$work/xdg/sys:/usr/share" XDG_CONFIG_DIRS="$work/xdg/sys"
prog="$PWD/build-test/bin/mrlcad"
waitfor() { for i in \$(seq 1 120); do xdotool search --name "\$1" >/dev/null 2>&1 && return 0; sleep 1; done; return 1; }
"\$prog" "/N:$work/home" /regserver
type=\$(xdg-mime query filetype "$work/FromDesktop.PRO")
[ "\$type" = application/x-mrlcad-project ] || { echo "desktop: the file type is '\$type'"; exit 1; }
entry=\$(xdg-mime query default application/x-mrlcad-project)
case "\$entry" in mrlcad-*.desktop) ;; *) echo "desktop: the default is '\$entry'"; exit 1 ;; esac
line=\$(sed -n 's/^Exec=//p' "$work/xdg/data/applications/\$entry" | head -n 1)
echo "desktop: \$entry runs \$line"
"\$prog" "/N:$work/home" "$work/MotorStarter.PRO" >"$work/log" 2>&1 &
pid=\$!
waitfor MotorStarter || { echo "desktop: the program did not show the sample"; exit 1; }
# As a file manager: %f becomes the file; this second start hands it over and ends.
file="$work/FromDesktop.PRO"
eval "set -- \$(printf '%s' "\$line" | sed 's/%f/"\$file"/')"
"\$@"
if waitfor FromDesktop; then result=0; else echo "desktop: the file did not open"; result=1; fi
kill \$pid; wait \$pid || true
[ \$result = 0 ] && echo "desktop: the running program opened the file from its Exec line"
exit \$result
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
