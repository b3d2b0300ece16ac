#!/usr/bin/env bash
# sample_screenshot.sh [program folder [pages to turn [picture]]]: starts the real program on the
# shipped sample project under Xvfb, turns two pages on to page 3 (the control circuit with its
# contact figure) and writes docs/screenshots/sample.png. Settings go to a temporary home; the
# program folder is build/bin (./run.sh builds it) unless given. The title page with its logo and
# overview sketch: sample_screenshot.sh build/bin 0 docs/screenshots/sample_objects.png
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--on-display" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --on-display "${1:-build/bin}" "${2:-2}" \
    "${3:-docs/screenshots/sample.png}"
fi
bin=$(cd "$2" && pwd)
turns=$3
picture=$4
. scripts/start_sample.sh
start_sample "$bin"
sleep 3
for _ in $(seq 1 "$turns"); do
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key Next
  sleep 2
done
import -window root "$picture"
kill -TERM $pid
wait $pid
echo "written: $picture"
