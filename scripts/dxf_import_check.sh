#!/usr/bin/env bash
# dxf_import_check.sh <build folder>: opens a DXF drawing through File > Open in the real program
# with the test import plug-in as its "Brask.so", and checks that the plug-in loaded it and the
# conversion ran (the callback), with a screenshot of the converted page. Run it inside xvfb-run:
#   xvfb-run -a -s "-screen 0 1600x1000x24" scripts/dxf_import_check.sh build-test
# The program folder is a folder of its own (the program hard-linked, the other files linked), so
# the built one keeps no plug-in. Screenshots go to $OUT (a temporary folder unless set).
set -uo pipefail
build=$(cd "${1:-build-test}" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT=${OUT:-$(mktemp -d)}
mkdir -p "$OUT"
work=$(mktemp -d -p "$build")
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir -p "$bin" "$work/home" "$work/drawings"
for entry in "$build"/bin/*; do
  name=$(basename "$entry")
  [ "$name" = mrlcad ] || ln -s "$entry" "$bin/$name"
done
ln "$build/bin/mrlcad" "$bin/mrlcad" 2>/dev/null || cp "$build/bin/mrlcad" "$bin/mrlcad"
cp "$build/tests/plugins/brasktest/Brask.so" "$bin/Brask.so"
drawing=$work/drawings/relay_page.dxf
cp "$root/main/dwg/import/tests/fixtures/relay_page.dxf" "$drawing"
printf '[SymbolTypes]\nRELAY=IEC_COIL\n[Symbols]\nSymbolConvPath=%s/Symbols\n[System]\nTextToSymbolName=1\nTextToPinName=1\n' \
  "$build/bin" >"$work/drawings/relay_page.MAP"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} HOME=$work/home MRL_BRASK_LOG=$work/brask.log
failures=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi; }
window_of() {
  for _ in $(seq 1 240); do
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}
logged() { for _ in $(seq 1 120); do grep -qx "$1" "$work/brask.log" 2>/dev/null && return 0; sleep 0.5; done; return 1; }

"$bin/mrlcad" >"$work/mrlcad.out" 2>&1 &
pid=$!
check "main window shown" "window_of $pid >/dev/null"
sleep 2
# File > Open (no window manager: the menu by mouse), the name typed into the file dialog.
xdotool mousemove 20 8 click 1
sleep 1.5
xdotool mousemove 50 73 click 1
sleep 3
xdotool type --delay 20 "$drawing"
xdotool key Return
check "the plug-in was loaded with the host's parameters" "logged 'ParamString CalledByKorvane=TRUE'"
check "the plug-in loaded the drawing" "logged 'LoadToDrawing $drawing'"
check "the conversion ran from the callback" "logged AfterImportEvent"
check "the callback was taken back" "logged 'SetImportCallBack=nil'"
sleep 4
import -window root "$OUT/dwg_import_relay_page.png"
# The converted project is unsaved: the program ends without asking only when killed.
kill -KILL $pid
wait $pid 2>/dev/null
echo "screenshots in $OUT"
exit $failures
