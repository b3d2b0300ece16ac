#!/usr/bin/env bash
# macro_print_check.sh [program folder]: a macro handed over by a second start prints the sample
# on a cups-pdf queue of a private CUPS scheduler. The first program runs under Xvfb; the second
# start, `mrlcad /macro "[OPEN(...)][PRINT()]"`, passes the macro over the macro socket and ends;
# the first opens the copy of the sample and shows the print dialog, which is confirmed with
# Return. The PDF cups-pdf writes is read back by qpdf and pdftotext. Needs root (cups-pdf reads
# its configuration from /etc/cups) and printer-driver-cups-pdf.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--on-display" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --on-display "${1:-build/bin}"
fi
bin=$(cd "$2" && pwd)
work=$(mktemp -d)
queue="mrlmacro$$"
conf="/etc/cups/cups-pdf-$queue.conf"
cupsd_pid=""
prog_pid=""
cleanup() {
  [ -n "$prog_pid" ] && kill -TERM "$prog_pid" 2>/dev/null && wait "$prog_pid" 2>/dev/null || true
  [ -n "$cupsd_pid" ] && kill -TERM "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null || true
  rm -f "$conf"
  rm -rf "$work"
}
trap cleanup EXIT
[ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] || { echo "printer-driver-cups-pdf is missing"; exit 1; }

# The scheduler: its folders, its socket, its logs in the work folder.
cups=$work/cups
for d in spool cache state tmp log out pdfspool; do mkdir -p "$cups/$d"; done
# The filters run as another user: they pass through the folders and write the shared ones.
chmod 7755 "$work" "$cups"
chmod 7777 "$cups/out" "$cups/pdfspool" "$cups/tmp"
cat >"$cups/cupsd.conf" <<EOF
Listen $cups/cups.sock
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
FileDevice Yes
EOF
export CUPS_SERVER=$cups/cups.sock
/usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
cupsd_pid=$!
for _ in $(seq 1 200); do
  lpstat -r 2>/dev/null | grep -q "scheduler is running" && break
  sleep 0.1
done
printf 'Out %s\nAnonDirName %s\nSpool %s/pdfspool\nLog %s/log\nLabel 0\nGrp root\n' \
  "$cups/out" "$cups/out" "$cups" "$cups" >"$conf"
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
  -o pdftops-renderer-default=pdftocairo -o printer-error-policy=abort-job
lpadmin -d "$queue"

# The program: a home folder of its own, the copy of the sample under a name with a blank and
# a closing parenthesis.
export HOME=$work ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
mkdir -m700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
project="$work/Plant (copy).PRO"
cp data/Samples/MotorStarter.PRO "$project"
"$bin/mrlcad" "/N$work" >"$work/first.out" 2>&1 &
prog_pid=$!
w=""
for _ in $(seq 1 240); do
  w=$(xdotool search --onlyvisible --pid $prog_pid --name . 2>/dev/null | tail -1 || true)
  [ -n "$w" ] && break
  sleep 0.5
done
[ -n "$w" ] || { echo "the program shows no window"; cat "$work/first.out"; exit 1; }
sleep 2
windows_before=$(xdotool search --onlyvisible --pid $prog_pid --name . 2>/dev/null | sort)
timeout 60 "$bin/mrlcad" "/N$work" /macro "[OPEN(\"$project\")][PRINT()]" >"$work/second.out" 2>&1 \
  || { echo "the second start did not end well"; cat "$work/second.out"; exit 1; }
echo "second start handed the macro over and ended"
# The print dialog: a window of the first program that was not there before.
dialog=""
for _ in $(seq 1 240); do
  now=$(xdotool search --onlyvisible --pid $prog_pid --name . 2>/dev/null | sort)
  dialog=""
  for id in $(comm -13 <(echo "$windows_before") <(echo "$now")); do
    # The dialog, not a document window's own parts.
    h=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
    [ "${h:-0}" -gt 300 ] && dialog=$id
  done
  [ -n "$dialog" ] && break
  sleep 0.5
done
[ -n "$dialog" ] || { echo "no print dialog came up"; exit 1; }
sleep 1
echo "print dialog: $(xdotool getwindowname "$dialog") $(xdotool getwindowgeometry "$dialog" | tr '\n' ' ')"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
# The dialog keeps the range chosen last (the current page at first): "All pages" is the second
# choice of the page range, right of the page list.
xdotool mousemove --window "$dialog" 330 81 click 1
sleep 0.5
import -window root docs/screenshots/mainwindow_macro_print_dialog.png
xdotool key --window "$dialog" Return
pdf=""
for _ in $(seq 1 600); do
  pdf=$(find "$cups/out" -name '*.pdf' -size +0 | head -1)
  if [ -n "$pdf" ] && [ -z "$(lpstat -W not-completed -o "$queue" 2>/dev/null)" ]; then
    break
  fi
  pdf=""
  sleep 0.5
done
[ -n "$pdf" ] || { echo "cups-pdf wrote nothing"; grep -i "rror\|unable" "$cups/log/error_log" || true; exit 1; }
qpdf --check "$pdf" >/dev/null
pdftotext "$pdf" "$work/printed.txt"
pages=$(qpdf --show-npages "$pdf")
[ "$pages" -ge 1 ] || { echo "no pages in the printed PDF"; exit 1; }
echo "printed through the macro: $(basename "$pdf"), $pages pages, $(wc -c <"$work/printed.txt") bytes of text"
