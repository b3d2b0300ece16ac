#!/usr/bin/python3
"""Journey: a page drawn in tiles on the drawing threads shows the picture the window's own thread
draws. The program runs twice on the sample: first as it starts (its log tells the grid of tiles
and the threads), then with MRL_PAGE_TILES=1x1 (one tile: the window's thread draws the page).
Each run takes the same steps with real input: the second page whole, two wheel steps in on a
point of the drawing with Ctrl held (the wheel zooms), a wheel step down and one with Shift held
(the view scrolls down and across), Page Down to the next page (shown whole), and a wheel step in
there with Ctrl held.
After each step the main view's picture is taken once it stands still, the pointer over the
overview window so that the main view shows no cross-hair. Both runs show the same views in the
same pictures, and each step changed the picture."""

import os
import re

import journey


def settled_picture(j, overview, region):
    """The main view's picture once two in a row are the same (the window paints after the
    handler that changed the view has returned)."""
    j.glide(overview[0] + overview[2] // 2, overview[1] + overview[3] // 2)
    return j.settled_picture(region, "the main view to stand still")


def wheel(j, spot, button, modifier=None):
    """One wheel step (button 4 up, 5 down) with the pointer on the drawing spot, a modifier key
    held; back when the program shows another view."""
    before = j.system_variable("CurrentZoom")
    j.glide(*j.drawing_spot(*spot))
    if modifier:
        j.xdotool("keydown", modifier)
    j.xdotool("click", button)
    if modifier:
        j.xdotool("keyup", modifier)
    journey.wait_for(lambda: j.system_variable("CurrentZoom") != before, "another view")


def walk(j, name):
    """The steps of one run: (what, view, picture) after each."""
    j.go_to_page("2")
    overview = j.geometry(j.wait_window("^Overview$"))
    region = j.view_region()
    shown = []

    def take(what):
        shown.append((what, tuple(j.system_variable("CurrentZoom")),
                      settled_picture(j, overview, region)))
        j.screenshot("%s-%d-%s.png" % (name, len(shown), what.replace(" ", "-")))

    take("whole page")
    wheel(j, (0.6, 0.55), 4, "ctrl")
    wheel(j, (0.6, 0.55), 4, "ctrl")
    take("zoomed in")
    wheel(j, (0.5, 0.5), 5)
    take("scrolled down")
    wheel(j, (0.5, 0.5), 5, "shift")
    take("scrolled across")
    page = j.page_number()
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Next")
    journey.wait_for(lambda: j.page_number() != page, "the next page")
    take("next page")
    wheel(j, (0.4, 0.4), 4, "ctrl")
    take("next page zoomed in")
    return region, shown


def grid_in_log(j):
    with open(j.path("program.log"), "rb") as f:
        found = re.findall(r"page drawn in (\d+) x (\d+) tiles on (\d+) threads",
                           f.read().decode(errors="replace"))
    j.check(found, "the program's log tells no grid of tiles")
    return found[-1]


def steps(j):
    rows, cols, threads = grid_in_log(j)
    j.check(int(threads) == 1 or int(rows) * int(cols) > 1,
            "%s threads draw the page in %s x %s tiles" % (threads, rows, cols))
    tiled_region, tiled = walk(j, "tiles")
    for (what, _, picture), (_, _, earlier) in zip(tiled[1:], tiled):
        j.check(picture != earlier, what + ": the picture did not change")

    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.env["MRL_PAGE_TILES"] = "1x1"
    j.start_program([j.project])
    j.check(grid_in_log(j)[:2] == ("1", "1"), "MRL_PAGE_TILES=1x1 left the grid at %r" %
            (grid_in_log(j)[:2],))
    whole_region, whole = walk(j, "whole")
    j.check(tiled_region == whole_region,
            "the main view lies at %r, then at %r" % (tiled_region, whole_region))
    for (what, view, picture), (_, whole_view, whole_picture) in zip(tiled, whole):
        j.check(view == whole_view, "%s: the view %r, then %r" % (what, view, whole_view))
        if picture != whole_picture:
            differing = sum(a != b for a, b in zip(picture, whole_picture)) // 3
            raise journey.JourneyFailure("%s: %d pixels differ from the window's own drawing "
                                         "(see the screenshots in %s)"
                                         % (what, differing, os.path.dirname(j.path("x"))))


journey.run(steps, log_rules="mrl.docwindow.tiles.info=true")
