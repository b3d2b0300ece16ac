#!/bin/sh
# A drawn single-line diagram in the real program on a virtual X display, into docs/screenshots.
# Run after the program and singleline_draw_tests are built in build-rel: the export test draws
# a panel of 40 modules through Kelsing.so and leaves a copy of the saved drawing, which the
# program then opens. Xvfb runs no window manager; start-up has no outside event, hence pauses.
set -e
cd "$(dirname "$0")/.."
bin="$PWD/build-rel/bin"
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
work=$(mktemp -d)
mkdir -p "$work/home"
QT_QPA_PLATFORM=offscreen MRL_SLD_KEEP_DIAGRAM="$work/Diagram.PRO" \
  "$PWD/build-rel/tests/singleline_draw_tests" \
  --gtest_filter=ExportTest.TheLibraryDrawsAPanelIntoANewDocumentTheSameTwice >"$work/test.log"
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
shots="$shots"; shot_prefix=singleline_
start_program MrlCAD 10 "$bin/mrlcad" "/N:$work/home" "$work/Diagram.PRO"
shot diagram_page
stop_program KILL
DRIVE
chmod +x "$work/drive.sh"
QT_QPA_PLATFORM=xcb MRL_PROGRAM_DIR="$bin" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
rm -rf "$work" || true
