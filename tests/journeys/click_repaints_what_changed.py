#!/usr/bin/python3
"""Journey: clicks on the sample's second page, read from the program's input log (each release:
the pixels of the window painted for it and the pages drawn for it). A click of the symbol tool
on -Q1 selects it without drawing the page again and paints what it highlighted. (The cursor layer copies the whole window while
a search highlight shows, so the pixels are not held to the highlight here; the window's test
holds a click to the pixels its handler drew.)"""

import re

import journey

RELEASE = re.compile(r"mrl\.docwindow\.timing: release button=left .* pixels=(\d+) pages=(\d+)")


def releases(j):
    with open(j.path("program.log"), errors="replace") as log:
        return [(int(m.group(1)), int(m.group(2))) for m in map(RELEASE.search, log) if m]


def steps(j):
    j.go_to_page("2")
    symbol = j.symbol("-Q1")
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("s")

    seen = len(releases(j))
    j.click(*j.symbol_centre(symbol))
    j.expect(j.selected_symbol, "-Q1", "the click with the symbol tool selects -Q1")
    journey.wait_for(lambda: len(releases(j)) > seen, "the release in the log")
    pixels, pages = releases(j)[-1]
    j.check(pages == 0, "the selecting click drew the page %d times" % pages)
    j.check(pixels > 0, "the selecting click painted nothing")


journey.run(steps, log_rules="mrl.docwindow.timing.info=true")
