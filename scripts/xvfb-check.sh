#!/usr/bin/env bash
# xvfb-check.sh [program folder]: starts the real program under Xvfb and checks the start-up
# cases a test program cannot see: the main window with its menus (screenshot with the File menu
# open), a missing command library, an unwritable home folder, a second start handing over its
# files (opened as projects, each with its lock file), saving with Ctrl+S, and SIGTERM (the locks
# go with the windows). Run it inside xvfb-run:
#   xvfb-run -a -s "-screen 0 1600x1000x24" scripts/xvfb-check.sh build/bin
# Screenshots go to $OUT (a temporary folder unless set).
set -uo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
OUT=${OUT:-$(mktemp -d)}
mkdir -p "$OUT"
work=$(mktemp -d)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
failures=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi; }
window_of() { # pid: waits for a visible window of the process
  for _ in $(seq 1 120); do
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}
# A copy of the program folder per case, so settings written by one run do not reach the next.
fresh() { rm -rf "$work/$1"; cp -r "$bin" "$work/$1"; echo "$work/$1"; }

# 1. The main window, its menus, the File menu open; a second start with two files; SIGTERM.
dir=$(fresh main)
"$dir/mrlcad" >"$work/main.out" 2>&1 &
pid=$!
check "main window shown" "window_of $pid >/dev/null"
sleep 1
import -window root "$OUT/mainwindow.png"
xdotool mousemove 20 8 click 1
sleep 1
import -window root "$OUT/mainwindow_file_menu.png"
xdotool key Escape
# Two empty projects (an empty project file loads as an empty project).
: >"$work/one.PRO"
: >"$work/two.PRO"
(cd "$work" && timeout 60 "$dir/mrlcad" one.PRO two.PRO >"$work/second.out" 2>&1)
second=$?
check "second start hands over and ends with 0" "[ $second -eq 0 ]"
locked() { for _ in $(seq 1 60); do [ -f "$work/~\$one.PRO" ] && [ -f "$work/~\$two.PRO" ] && return 0; sleep 0.5; done; return 1; }
check "the first start opened both files, each locked" "locked"
sleep 1
import -window root "$OUT/mainwindow_two_projects.png"
xdotool key --window "$(window_of $pid)" ctrl+s
saved() { for _ in $(seq 1 60); do [ -s "$work/two.PRO" ] && return 0; sleep 0.5; done; return 1; }
check "Ctrl+S saves the active project" "saved"
check "the saved project is a project file" "head -c 20 '$work/two.PRO' | grep -aqi kvncadproject"
kill -TERM $pid
wait $pid
check "SIGTERM ends with 0" "[ $? -eq 0 ]"
check "closing removed both locks" "[ ! -e '$work/~\$one.PRO' ] && [ ! -e '$work/~\$two.PRO' ]"

# A start that must be refused: its message box (screenshot, then closed), exit code 1.
refused() { # name, program folder, arguments...
  local name=$1 dir=$2
  shift 2
  "$dir/mrlcad" "$@" >"$work/$name.out" 2>&1 &
  local pid=$!
  if window_of $pid >/dev/null; then
    sleep 1
    import -window root "$OUT/$name.png"
    xdotool key Return
  fi
  wait $pid
  check "$name ends with 1" "[ $? -eq 1 ]"
}

# 2. No command library: its message, exit code 1.
dir=$(fresh no_ormid)
rm "$dir/ORMID.so"
refused no_ormid "$dir"

# 3. A home folder that cannot be written: the installation text, no main window, exit 1.
: >"$work/notafolder"
refused unwritable_home "$(fresh home)" "/N$work/notafolder"
check "unwritable home names the folder" "grep -q 'cannot write to' '$work/unwritable_home.out'"

echo "screenshots in $OUT"
rm -rf "$work"
exit $failures
