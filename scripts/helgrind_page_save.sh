#!/bin/sh
# The tests of pages saved on worker threads run under Valgrind's helgrind, on the Release test
# program of a build folder (build-rel unless given): a ThreadSanitizer build would have to
# instrument every library the reader-writer sits on. Fails on a data race or a lock-order
# report; helgrind's notes on condition variables signalled after their lock was let go (which
# is allowed) do not count. Takes a few minutes.
# Usage: scripts/helgrind_page_save.sh [build folder]
set -e
cd "$(dirname "$0")/.."
Build=${1:-build-rel}
Log=$(mktemp)
trap 'rm -f "$Log"' EXIT
QT_QPA_PLATFORM=offscreen valgrind --tool=helgrind --log-file="$Log" \
    "$Build/tests/files_cadfile_tests" \
    --gtest_filter='*PagesFormattedOnWorkers*:SaveFaultTest.*'
if grep -E "Possible data race|lock order" "$Log"; then
    grep -A30 -E "Possible data race|lock order" "$Log" | head -200
    exit 1
fi
echo "helgrind: no data race, no lock-order report"
