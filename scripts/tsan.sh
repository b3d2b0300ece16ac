#!/bin/sh
# The tests of the code that runs on several threads, under ThreadSanitizer: the band drawing
# (platform_graphics_tests), the document window's page drawn in tiles on the band pool (the
# window's own tests and those of the commands, handlers and check windows that draw through a
# window: every window draws in tiles by default) and the project reader-writer with its pages
# decoded and formatted on workers (files_cadfile_tests), the file workers (files_tests), the
# library browser's threads (library_tests), the router's wires routed side by side
# (router_core_tests, router_host_tests), the DXF source, designation texts made on drawing
# threads (designations_tests, document_tests), the automation platform and the symbol
# files' workers. A build folder of its own (build-tsan:
# Debug at -O1, no AddressSanitizer, every library instrumented), only those programs built;
# without the compiler cache, which would only fill up with objects no other build uses.
# Usage: scripts/tsan.sh [gtest filter]     MRL_JOBS caps the parallel compiles (default 4).
# Qt and glibc are not instrumented: tests/tsan.supp names what they hand between threads under
# locks of their own, and the raster engine's own thread pool (large fills). The window tests
# that start a mail program are left out: the sanitizer cannot follow a fork of a process whose
# drawing threads run. For the same reason the PDF export's and the PDF pass's tests
# (printing_tests, platform_pdf_tests), which read their files back with qpdf and the poppler
# tools while the pool's threads live, are not run here: after the first such program the
# sanitizer no longer sees the main thread take a lock.
set -eu
cd "$(dirname "$0")/.."
Build=build-tsan
Programs="platform_graphics_tests docwindow_tests docwindow_commands_tests handlers_tests
  connectivity_gui_tests files_cadfile_tests files_tests library_tests router_core_tests
  router_host_tests dxfimport_source_tests designations_tests document_tests
  platform_automation_tests datafields_core_tests symboldoc_core_tests"
cmake -S . -B "$Build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
    -DMRL_TSAN=ON -DMRL_TESTS=ON -DMRL_PCH=ON >/dev/null
# shellcheck disable=SC2086
CCACHE_DISABLE=1 cmake --build "$Build" --parallel "${MRL_JOBS:-4}" --target $Programs
# A test that starts a program forks: the child only runs it (exec), so nothing is lost.
export TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
export QT_QPA_PLATFORM=offscreen
for Tests in $Programs; do
    "$Build/tests/$Tests" --gtest_filter="${1:-*}:-*Mail*"
done
echo "ThreadSanitizer: no race in the band drawing and the reader-writer"
