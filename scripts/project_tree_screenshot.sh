#!/usr/bin/env bash
# project_tree_screenshot.sh [program folder [picture]]: starts the real program on the shipped
# sample project under Xvfb, unfolds the project tree window's project node and its pages group
# with the mouse, and writes docs/screenshots/project_tree_sample.png. Settings go to a temporary
# home, so the tree opens at its default place (the screen's right quarter, 100 pixels down);
# the program folder is build/bin (./run.sh builds it) unless given.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--on-display" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --on-display "${1:-build/bin}" \
    "${2:-docs/screenshots/project_tree_sample.png}"
fi
bin=$(cd "$2" && pwd)
picture=$3
. scripts/start_sample.sh
start_sample "$bin"
sleep 4
# The project node's arrow, then the arrow of the pages group two rows below it; above the
# tree the one button offered at start (the object viewer).
xdotool mousemove 1207 286 click 1
sleep 1
xdotool mousemove 1226 322 click 1
sleep 1
import -window root "$picture"
kill -TERM $pid
wait $pid
echo "written: $picture"
