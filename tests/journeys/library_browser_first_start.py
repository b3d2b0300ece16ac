#!/usr/bin/python3
"""Journey: a first start with settings that name no symbol library; the symbol tool (s) and
Functions > Symbol menu... by the keys open the library browser in the library the program ships
(its folder "Symbols"), not in the program folder with the drawing tools' few symbols. The
folder tree shows the name of the folder it has open, deep as it lies; a long symbol name is
shown whole under its picture, on two lines."""

import os

import journey

LONG = "IEC_COIL_ON.SYM"


def steps(j):
    library = j.program_file("Symbols")
    browser, box = j.open_symbol_browser()
    title = j.xdotool("getwindowname", browser).strip()
    j.check(os.path.normpath(title.split(" - ", 1)[-1]) == os.path.normpath(library),
            "the browser opens in the shipped library %s: %r" % (library, title))
    j.expect(lambda: j.control_text("JamShellTree"), ("Symbols", True),
             "the open folder's name in sight in the folder tree")

    j.choose_in_browser(box, os.path.splitext(LONG)[0])
    j.expect(lambda: j.control_text("ListView")[0].replace("\n", ""), LONG, LONG + " chosen")
    shown, whole = j.control_text("ListView")
    j.check(whole and "\n" in shown,
            "%s shown whole on two lines under its picture: %r" % (LONG, shown))
    j.key("Escape")
    j.wait_window_gone("^Symbol library")


journey.run(steps)
