#!/usr/bin/env bash
# dxf_import_check.sh <build folder>: opens two DXF drawings through File > Open in the real
# program with the test import plug-in as its "Brask.so": a page of blocks with attributes and
# free name, pin and title texts (block-definition rules), then a page of wires with wire-number
# texts on their layer (layer rules). It checks that the plug-in was loaded once, the conversion ran
# from the callback, and what the conversion made, as the plug-in reads it back through the
# automation interfaces: symbol K1 with pin 13, the page titles, one "$WireNo" library type.
# Screenshots of both converted pages. Run it inside xvfb-run:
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
for fixture in relay_page wire_page; do
  cp "$root/main/dwg/import/tests/fixtures/$fixture.dxf" "$work/drawings/$fixture.dxf"
done
printf '[SymbolTypes]\nRELAY=IEC_COIL\n[Symbols]\nSymbolConvPath=%s/Symbols\n[System]\nTextToSymbolName=1\nTextToPinName=1\n' \
  "$build/bin" >"$work/drawings/relay_page.MAP"
printf '[System]\nApplication=EPLAN\n[Layer]\nWireNoLayer=WIRENO\nElLineLayer=WIRES\n' \
  >"$work/drawings/wire_page.MAP"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} HOME=$work/home MRL_BRASK_LOG=$work/brask.log \
  MRL_BRASK_REPORT=1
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
logged() { for _ in $(seq 1 120); do grep -qxE "$1" "$work/brask.log" 2>/dev/null && return 0; sleep 0.5; done; return 1; }
# The report of the import of one drawing: the lines after its "LoadToDrawing".
report_of() { awk -v f="LoadToDrawing $work/drawings/$1.dxf" '$0 == f { on = 1; next } /^LoadToDrawing / { on = 0 } on' "$work/brask.log"; }
reported() { for _ in $(seq 1 120); do report_of "$1" | grep -qE "$2" && return 0; sleep 0.5; done; return 1; }
# File > Open (no window manager: the menu by mouse), the name typed into the file dialog. With a
# page open the menu bar starts with the page window's menu, so File moves right by $2.
open_drawing() {
  xdotool mousemove $((20 + $2)) 8 click 1
  sleep 1.5
  xdotool mousemove $((50 + $2)) 73 click 1
  sleep 3
  xdotool type --delay 20 "$work/drawings/$1.dxf"
  xdotool key Return
}

"$bin/mrlcad" >"$work/mrlcad.out" 2>&1 &
pid=$!
check "main window shown" "window_of $pid >/dev/null"
sleep 2
open_drawing relay_page 0
check "the plug-in was loaded with the host's parameters" "logged 'ParamString CalledByKorvane=TRUE'"
check "the plug-in loaded the drawing" "logged 'LoadToDrawing $work/drawings/relay_page.dxf'"
check "the conversion ran from the callback" "logged AfterImportEvent"
check "the callback was taken back" "logged 'SetImportCallBack=nil'"
check "the free text k1 named the coil, 13 went onto its pin" \
  "report_of relay_page | grep -qE '^Symbol IEC_COIL(.SYM)? K1 pins (.*,)?13(,|\$)' && ! report_of relay_page | grep -qxE 'Text (k1|13)'"
check "the contact kept its attribute name" "report_of relay_page | grep -qE '^Symbol IEC_NO(.SYM)? -K2 pins'"
check "the title text titled the page" "report_of relay_page | grep -qx 'Page 1 title Motor control'"
sleep 4
import -window root "$OUT/dwg_import_relay_page.png"
open_drawing wire_page 22
check "the second drawing was loaded" "logged 'LoadToDrawing $work/drawings/wire_page.dxf'"
check "the module was loaded once" "[ \$(grep -c '^LoadKorvanePlugin2\$' '$work/brask.log') = 1 ]"
check "the conversion of the second drawing ran" "reported wire_page '^LibType '"
check "the wire-number texts near wires became wire-number symbols" \
  "[ \$(report_of wire_page | grep -cE '^Symbol [$]WireNo 10[12] pins') = 2 ]"
check "one wire-number library type" "[ \$(report_of wire_page | grep -cx 'LibType [$]WireNo') = 1 ]"
check "the second page title" "report_of wire_page | grep -qx 'Page 1 title Wiring'"
sleep 4
import -window root "$OUT/dwg_import_wire_page.png"
# The converted projects are unsaved: the program ends without asking only when killed.
kill -KILL $pid
wait $pid 2>/dev/null
cp "$work/brask.log" "$OUT/dxf_import_brask.log" 2>/dev/null
echo "screenshots and the plug-in's log in $OUT"
exit $failures
