#!/usr/bin/python3
"""Journey: lamps placed on the terminal-diagram page of the sample until the program has written
its recovery copy (within about a minute of a change, whatever the auto-save interval); the
program is then killed (SIGKILL). The next start offers the copy, Return opens it, and the page
holds every lamp placed up to the copy. The recovered work is the sample's own: the window is the
sample, its name and folder, changed and unsaved, and the copy stays in the settings folder
until Ctrl+S has written the sample itself (no save dialog); then it is gone, and the sample
opened again holds the lamps."""

import glob
import os
import time

import journey


def place_lamp(j, spot):
    before = j.symbol_names()
    j.take_from_browser("IEC_LAMP")
    j.glide(*j.drawing_spot(spot - 0.02, 0.60))
    j.click(*j.drawing_spot(spot, 0.62))
    j.expect(lambda: len(j.symbols()), len(before) + 1, "the lamp placed")
    j.key("Escape")


def steps(j):
    j.go_to_page("4")
    copies = lambda: glob.glob(j.path("settings", "*.$PR"))
    j.check(not copies(), "a recovery copy before any change: %r" % copies())
    spot = 0.30
    while not copies():
        j.check(spot < 0.9, "no recovery copy after %d lamps" % round((spot - 0.30) / 0.04))
        place_lamp(j, spot)
        spot += 0.04
        try:
            journey.wait_for(copies, "the recovery copy", limit=15)
        except journey.JourneyFailure:
            pass
    placed = sorted(j.symbol_names())
    # The next start: the question offers the copy before anything else.
    j.kill_and_restart()
    # The question is a box titled as the program, the main window behind it titled so too.
    journey.wait_for(lambda: j.active() in j.windows("^MrlCAD$"), "the recovery question")
    time.sleep(0.2)
    j.key("Return")
    j.main_window = j.wait_window("^MrlCAD - ")
    journey.wait_for(lambda: j.call(j.app, "IKvnApplication", "Get_ActiveDocument") != "/",
                     "the recovered project")
    j.go_to_page("4")
    recovered = sorted(j.symbol_names())
    j.check(recovered == placed,
            "the recovered page holds %r, not %r" % (recovered, placed))

    # The window is the project, not the copy's hidden name in the settings folder.
    document = j.document()
    j.expect(lambda: str(j.call(document, "IKvnDocument", "Get_FileName")), j.project,
             "the recovered work in the sample's own name")
    j.check(not bool(j.call(document, "IKvnDocument", "Get_Saved")), "the recovered work unsaved")
    title = j.xdotool("getwindowname", j.main_window).strip()
    j.check(os.path.basename(j.project) in title and "$PR" not in title,
            "the window's title %r" % title)
    kept = copies()
    j.check(len(kept) == 1, "the copy kept until the project is saved: %r" % kept)
    saved = os.stat(j.project).st_mtime_ns
    j.key("ctrl+s")
    journey.wait_for(lambda: os.stat(j.project).st_mtime_ns != saved or j.windows("^Save"),
                     "Ctrl+S to write the sample")
    j.check(not j.windows("^Save"), "Ctrl+S asked for a name")
    j.expect(lambda: bool(j.call(document, "IKvnDocument", "Get_Saved")), True, "the sample saved")
    j.expect(copies, [], "the copy gone once the sample is saved")
    j.release_objects()
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([j.project])
    j.go_to_page("4")
    again = sorted(j.symbol_names())
    j.check(again == placed, "the saved sample holds %r, not %r" % (again, placed))


journey.run(steps)
