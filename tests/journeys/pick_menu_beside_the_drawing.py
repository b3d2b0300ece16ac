#!/usr/bin/python3
"""Journey: the first start on the sample with fresh settings. The pick menu "1:Standard" is docked
beside the drawing, not floating over it: no window of its own, its place apart from the view's
(on page 2 the L1 rail at the top of the sheet shows), and the floating project tree is not under
it. A new start brings it back docked at the same height."""

import journey


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def inside(point, box):
    x, y = point
    bx, by, bw, bh = box
    return bx <= x < bx + bw and by <= y < by + bh


def check_place(j):
    """The menu docked apart from the view and the tree; its place on the screen."""
    j.check(not j.windows("^1:Standard$"), "the pick menu is no window of its own over the drawing")
    pick = journey.wait_for(lambda: j.shown("PickWindow") and j.control_rect("PickWindow"),
                            "the pick menu shown")
    view = j.view_region()
    j.check(not overlap(pick, view), "the pick menu %r apart from the view %r" % (pick, view))
    for tree in j.windows("^Project tree$"):
        j.check(not overlap(pick, j.geometry(tree)) or j.above(tree, j.main_window),
                "the pick menu %r not over the project tree %r" % (pick, j.geometry(tree)))
    return pick


def steps(j):
    j.go_to_page("2")
    pick = check_place(j)
    # The sample's L1 rail runs along the top of its main circuit, under where the menu floated.
    rail = max((line for line in j.lines() if len(line) == 2 and line[0][1] == line[1][1]),
               key=lambda line: line[0][1])
    left = min(rail[0][0], rail[1][0])
    start = j.screen_point(left + 5000, rail[0][1])
    j.check(inside(start, j.view_region()) and not inside(start, pick),
            "the L1 rail at %r shows, not under the pick menu %r" % (start, pick))

    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([j.project])
    again = check_place(j)
    j.check(again[1] == pick[1] and again[3] == pick[3],
            "the pick menu back at its place: %r, before %r" % (again, pick))


journey.run(steps)
