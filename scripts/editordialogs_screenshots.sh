#!/bin/sh
# Screenshots of the editor dialogs on a virtual X display with the real X platform, into
# docs/screenshots. Run after ./test.sh has built the tests and the program.
#
# 1. The dialogs no command of the program opens yet (text input with memo and counter,
#    revisions, list selection, units) and the index set-up, as they open, from the screenshot
#    test; and the tag dialog with models, the designation selection, rename symbols, edit
#    symbol with both previews and reference rename (editordialogs2_*.png).
# 2. The program itself, driven with xdotool over a templates folder of its own (copies of the
#    sample project as project and page templates): File > New from a template (large icons, then
#    details), the new project, Next Page on its last page (the new-page dialog and the page
#    template group), the page list with its preview, a page dragged in it, its renumbering (the
#    text input with the counter), the project afterwards, and the index set-up of a new index
#    page. The window has no frame: Xvfb runs no window manager, so the clicks are at fixed
#    places of the 1600 x 1000 screen.
set -e
cd "$(dirname "$0")/.."
shots="$PWD/docs/screenshots"
mkdir -p "$shots"
MRL_SCREENSHOT_DIR="$shots" QT_QPA_PLATFORM=xcb MRL_SOURCE_DIR="$PWD" \
  MRL_PROGRAM_DIR="$PWD/build-test/bin" \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  build-test/tests/dialogs_tests --gtest_filter='EditorDialogsScreenshotTest.*:TagRenameScreenshotTest.*'

work=$(mktemp -d)
mkdir -p "$work/home" "$work/Templates/Projects" "$work/Templates/Pages" "$work/Templates/Dividers"
cp data/Samples/MotorStarter.PRO "$work/Templates/Projects/Motor starter.STD"
cp data/Samples/MotorStarter.PRO "$work/Templates/Projects/Conveyor line.STD"
cp data/Samples/MotorStarter.PRO "$work/Templates/Pages/Schematic A3.STD"
cat > "$work/home/KvnCad.INI" <<INI
[Libraries]
TemplatePath=$work/Templates/
[Templates]
ProjectTemplates=Projects
NormalTemplates=Pages
DividerTemplates=Dividers
TemplateView=0
INI
cat > "$work/drive.sh" <<DRIVE
#!/bin/sh
work="$work"; . "$PWD/scripts/program_steps.sh"
S="$shots"
# A window of that exact name, within a minute.
win() { for i in \$(seq 1 60); do w=\$(xdotool search --name "^\$1\\\$" | head -1); [ -n "\$w" ] && echo \$w && return 0; sleep 1; done; return 1; }
click() { xdotool mousemove \$1 \$2 click 1; sleep 2; }
start_program MrlCAD 8 "$PWD/build-test/bin/mrlcad" "/N:$work/home"
click 19 8
click 46 29
N=\$(win New)
import -window \$N "\$S/editordialogs_new_project_icons.png"
click 688 315
import -window \$N "\$S/editordialogs_new_project_details.png"
click 576 422
click 942 667
sleep 4
import -window root "\$S/editordialogs_program_from_template.png"
# The last page, then View > Next page: the new-page dialog.
click 188 963
click 112 8
click 153 271
P=\$(win "New page")
import -window \$P "\$S/editordialogs_new_page.png"
click 763 624
N=\$(win New)
import -window \$N "\$S/editordialogs_new_page_template.png"
click 942 688
sleep 3
# View > Select page: the page list with its preview.
click 112 8
click 164 315
L=\$(win Pages)
eval \$(xdotool getwindowgeometry --shell \$L)
click \$((X+476)) \$((Y+39))
click \$((X+200)) \$((Y+93))
import -window \$L "\$S/editordialogs_page_list_preview.png"
# The new page (the last row) dragged onto page 2.
xdotool mousemove \$((X+173)) \$((Y+147)) mousedown 1
for y in 130 110 90 76; do sleep 0.3; xdotool mousemove \$((X+173)) \$((Y+y)); done
sleep 0.3
xdotool mouseup 1
sleep 2
import -window \$L "\$S/editordialogs_page_list_moved.png"
# Pages > Page number: the text input with the counter.
click \$((X+28)) \$((Y+8))
click \$((X+74)) \$((Y+165))
T=\$(win "Page number")
xdotool type --delay 100 "7"
import -window \$T "\$S/editordialogs_renumber.png"
click 843 538
click \$((X+583)) \$((Y+417))
sleep 2
import -window root "\$S/editordialogs_program_after_page_list.png"
# An index page at the end (the last of six tabs now) and Lists > Setup: the index set-up.
click 205 963
click 112 8
click 153 271
win "New page" >/dev/null
click 753 481
click 763 624
sleep 3
click 276 8
click 309 381
I=\$(win "Index set-up")
import -window \$I "\$S/editordialogs_index_setup_program.png"
stop_program
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/drive.sh"
rm -rf "$work"
