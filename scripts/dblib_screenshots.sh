#!/bin/sh
# Screenshots of the component database library's windows (the lookup dialog, the record editor
# with its value list, find and replace, the message box, the set-up pages, the open-database
# wizard, the menu-link browser, the login on the PostgreSQL test server), taken on a virtual X
# display (Xvfb) into docs/screenshots by the widget host of Hollin.so and the server tests. Run
# after ./test.sh has built the tests.
set -e
cd "$(dirname "$0")/.."
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
  scripts/screenshot_tests.sh 1280x800 hollin_gui_tests
# The login needs the test server, which is stopped again whatever the run gives.
scripts/pg_test_server.sh start build-test/pg-test-server
rc=0
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
  scripts/screenshot_tests.sh 1280x800 dblib_gui_pg_tests --gtest_filter='*Login*' || rc=$?
scripts/pg_test_server.sh stop build-test/pg-test-server
exit $rc
