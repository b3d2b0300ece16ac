#!/usr/bin/env bash
# package_check.sh <package.deb>: the Debian package as a user gets it. Prints its size, its
# Installed-Size and lintian's verdict (an error fails); installs it with apt-get, starts the
# installed program on a copy of the sample under Xvfb with a bus of its own (its window, and its
# document over the bus), exports the sample to PDF through a command file, starts every installed
# tool program with all its symbols bound and the database editor in its window; then removes the
# package again. As root or through sudo. It changes the machine's /usr while it runs, so it is no
# test: tests/install installs into a prefix. OUT=<folder> keeps the screenshots.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tools="kvndb glimmar wendral pirrow nordeck ostrell dresmo"
fail() {
  echo "package check: $*" >&2
  exit 1
}

# --inside <work>: the steps on the private display and bus.
if [ "${1:-}" = --inside ]; then
  work=$2
  home=$work/home
  export HOME=$home
  unset MRL_PROGRAM_DIR MRL_SOURCE_DIR MRL_BUILD_DIR
  mkdir -p "$home" "$XDG_CONFIG_HOME/mrlcad"
  printf '[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n[PDFExport]\nOpenPDFFile=No\n' \
    >"$XDG_CONFIG_HOME/mrlcad/KvnCad.INI"
  cp /usr/share/mrlcad/Samples/MotorStarter.PRO "$home/"
  chmod u+w "$home/MotorStarter.PRO"
  cd "$home"
  # start_program, shot, stop_program; the program's output in $work/log.
  source "$root/scripts/program_steps.sh"
  shots=${OUT:-} shot_prefix=""
  trap 'kill -9 "$(cat "$work/pid" 2>/dev/null)" 2>/dev/null || true' EXIT
  shown() { # title: a visible window of the started program holds it
    w=$(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$w" ] || { tail -20 "$work/log"; fail "no window \"$1\" of $(readlink -f /proc/"$pid"/exe)"; }
  }

  start_program "MotorStarter" 0 /usr/bin/mrlcad "$home/MotorStarter.PRO"
  shown "MotorStarter"
  [ "$(readlink -f /proc/"$pid"/exe)" = /usr/lib/mrlcad/mrlcad ] || fail "the program started is $(readlink -f /proc/"$pid"/exe)"
  # One connection for every call: the program keeps the objects it hands out for the caller.
  answer=$(/usr/bin/python3 - "org.mrlcad.Mrlcad.p$pid" <<'PY'
import sys, time, dbus
bus = dbus.SessionBus()
def call(path, iface, member):
    target = dbus.Interface(bus.get_object(sys.argv[1], path), "org.mrlcad.Automation." + iface)
    return getattr(target, member)(timeout=120)
for _ in range(240):
    try:
        doc = call("/Application", "IKvnApplication", "Get_ActiveDocument")
        if doc != "/":
            break
    except dbus.DBusException:
        pass
    time.sleep(0.5)
pages = call(call(doc, "IKvnDocument", "Get_Drawing"), "IKvnDrawing", "Get_Pages")
print(call(doc, "IKvnDocument", "Get_FileName"), call(pages, "Collection", "Count"))
PY
  ) || fail "the installed program answers no document over the bus"
  name=${answer% *}
  pages=${answer##* }
  [ "$name" = "$home/MotorStarter.PRO" ] || fail "the window shows \"$name\", not the sample"
  [ "$pages" = 5 ] || fail "the sample opened with $pages pages, not 5"
  echo "ok   the installed program shows $name, $pages pages"
  [ -z "$shots" ] || shot program
  stop_program

  printf 'FILESAVEAS .PDF\nFILEEXIT NO\n' >"$home/export.cmd"
  /usr/bin/mrlcad "$home/MotorStarter.PRO" "$home/export.cmd" >"$work/export.log" 2>&1 ||
    { tail -20 "$work/export.log"; fail "the program ended with $? on the command file"; }
  qpdf --check "$home/MotorStarter.pdf" >/dev/null || fail "qpdf finds the exported PDF broken"
  pages=$(pdfinfo "$home/MotorStarter.pdf" | awk '/^Pages:/ {print $2}')
  pdftotext "$home/MotorStarter.pdf" - | grep -q -- "-M1" || fail "the PDF does not show the motor -M1"
  echo "ok   the command file exported the sample to PDF, $pages pages"

  for tool in $tools; do
    LD_BIND_NOW=1 "/usr/lib/mrlcad/$tool" --help >/dev/null ||
      fail "$tool --help ended with $? with all its symbols bound"
  done
  echo "ok   every tool program starts with all its symbols bound: $tools"
  cp /usr/share/mrlcad/Database/Components.sqlite "$home/"
  mkdir -p "$home/kvndb"
  start_program "Kvndb" 0 /usr/bin/kvndb "/N:$home/kvndb" /R /D "$home/Components.sqlite"
  shown "Kvndb"
  echo "ok   the installed database editor shows its window \"$(xdotool getwindowname "$w")\""
  [ -z "$shots" ] || shot kvndb
  stop_program
  exit 0
fi

[ $# -eq 1 ] && [ -f "$1" ] || fail "usage: package_check.sh <package.deb>"
deb=$(realpath "$1")
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
dpkg-query -W -f='${Status}' mrlcad 2>/dev/null | grep -q "install ok installed" &&
  fail "mrlcad is installed already: this check installs and removes its own"
work=$(mktemp -d "${TMPDIR:-/tmp}/mrl-package-XXXXXX")
chmod 755 "$work"
installed=0
cleanup() {
  [ $installed = 1 ] && "${sudo[@]}" apt-get remove -y -qq mrlcad >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

echo "package: $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
lintian --tag-display-limit 0 "$deb" 2>/dev/null | tee "$work/lintian.txt" | sed 's/^/lintian: /'
grep -q "^E:" "$work/lintian.txt" && fail "lintian reports errors"
echo "lintian: $(grep -c '^E:' "$work/lintian.txt") errors, $(grep -c '^W:' "$work/lintian.txt") warnings"

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
  { tail -20 "$work/apt.log"; fail "apt-get could not install the package"; }
installed=1
bytes=$(dpkg -L mrlcad | while read -r f; do
  if [ -f "$f" ] && [ ! -L "$f" ]; then printf '%s\0' "$f"; fi
done | du -cb --files0-from=- | tail -1 | cut -f1)
echo "installed: $bytes bytes in files, $(du -sk /usr/lib/mrlcad | cut -f1) KiB in /usr/lib/mrlcad," \
  "$(du -sk /usr/share/mrlcad | cut -f1) KiB in /usr/share/mrlcad"
xvfb-run -a -s "-screen 0 1600x1000x24" "$root/tests/private_session.sh" \
  "$root/scripts/package_check.sh" --inside "$work"
"${sudo[@]}" apt-get remove -y -qq mrlcad >"$work/apt.log" 2>&1 ||
  { tail -20 "$work/apt.log"; fail "apt-get could not remove the package"; }
installed=0
[ ! -e /usr/lib/mrlcad/mrlcad ] || fail "the program is still there after apt-get remove"
# With no configuration files and no scripts, a removed package leaves no entry to purge.
left=$(dpkg-query -W -f='${Status}' mrlcad 2>/dev/null || true)
[ -z "$left" ] || [ "$left" = "unknown ok not-installed" ] || fail "apt-get remove left mrlcad as \"$left\""
echo "ok   installed with apt-get, run, and removed again, nothing of it left"
