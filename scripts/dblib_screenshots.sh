#!/bin/sh
# Screenshots of the component database library's windows (the lookup dialog, the record editor
# with its value list, find and replace, the message box, the set-up pages, the open-database
# wizard, the menu-link browser, the login on the PostgreSQL test server), taken on a virtual X
# display (Xvfb) into docs/screenshots by the widget host of Hollin.so and the server tests. Run
# after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  MRL_SOURCE_DIR="$PWD" ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1280x800x24" build-test/tests/hollin_gui_tests
# The login needs the test server, which is stopped again whatever the run gives.
scripts/pg_test_server.sh start build-test/pg-test-server
rc=0
MRL_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  MRL_SOURCE_DIR="$PWD" ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1280x800x24" build-test/tests/dblib_gui_pg_tests --gtest_filter='*Login*' || rc=$?
scripts/pg_test_server.sh stop build-test/pg-test-server
exit $rc
