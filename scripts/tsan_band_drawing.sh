#!/bin/sh
# The band drawing's tests (the pool, area canvases, the banded copy) built with ThreadSanitizer
# on their own, with no build folder: the canvas and the pool need only Qt Gui, and the whole
# test program would link every library. Qt itself is not instrumented: its own thread pool
# (the raster engine's large fills) shows races that are its own, which the suppressions leave
# out; a race in our walkers or the pool is reported (try bands that overlap).
# Usage: scripts/tsan_band_drawing.sh [gtest arguments]
set -e
cd "$(dirname "$0")/.."
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
cat > "$Work/main.cpp" <<'MAIN'
#include <QGuiApplication>
#include <gtest/gtest.h>
int main(int argc, char** argv)
{
    QGuiApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
MAIN
printf 'race:libQt6Core.so\nrace:libQt6Gui.so\n' > "$Work/qt.supp"
# shellcheck disable=SC2046
g++ -std=c++20 -fsanitize=thread -O1 -g -fPIC -I. $(pkg-config --cflags Qt6Gui) \
    platform/graphics/Canvas.cpp platform/graphics/BandPool.cpp \
    platform/graphics/tests/BandPoolTest.cpp "$Work/main.cpp" -o "$Work/bandpool_tsan" \
    $(pkg-config --libs Qt6Gui) -lgtest -lpthread
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 suppressions=$Work/qt.supp" \
    "$Work/bandpool_tsan" "$@"
