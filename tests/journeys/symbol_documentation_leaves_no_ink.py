#!/usr/bin/python3
"""Journey: a first start on the sample, Tools > Symbol documentation, Return as the window
proposes: the documentation project's page shown at the end is drawn as it is, nothing of the
other pages left on it or beside it. Its view equals the view that View > Redraw draws, and the
grey beside the sheet holds no ink. The view before and after the redraw are kept as
screenshots."""

import journey

TITLE = "^Symbol documentation$"


def steps(j):
    sample = str(j.call(j.document(), "IKvnDocument", "Get_FileName"))
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Symbol documentation")
    j.answer(TITLE)
    j.key("Return")
    j.wait_window("^Creating symbol documentation")
    j.wait_window_gone("^Creating symbol documentation")
    j.wait_window_gone(TITLE)
    j.expect(lambda: str(j.call(j.document(), "IKvnDocument", "Get_FileName")) != sample, True,
             "the documentation project the active one")
    # The view as far as the tree window leaves it in sight.
    tree = j.geometry(j.wait_window("^Project tree$"), frame=True)
    x, y, w, h = j.view_region()
    view = (x, y, min(w, tree[0] - x), h)
    j.glide(*j.drawing_spot(0.5, 0.5))
    after_tool = j.settled_picture(view, "the view after the tool settled")
    j.screenshot("after_tool.png", view)
    # Beside the sheet's right edge (its line aside) the view shows its plain background, up to
    # the tree.
    frame = j.frame_rect(j.page())
    edge, top = j.screen_point(frame[2] + 10000, frame[3])
    _, bottom = j.screen_point(frame[2] + 10000, frame[1])
    edge += 3
    beside = (edge, min(top, bottom), view[0] + view[2] - edge, abs(bottom - top))
    j.check(beside[2] > 4 and beside[3] > 4, "grey in sight beside the sheet: %r" % (beside,))
    j.check(j.region_colours(beside) == 1,
            "ink beside the page after the tool (%d colours in %r)" %
            (j.region_colours(beside), beside))
    j.menu_item("alt+v", "View", "Redraw")
    j.glide(*j.drawing_spot(0.5, 0.5))
    redrawn = j.settled_picture(view, "the redrawn view settled")
    j.screenshot("redrawn.png", view)
    j.check(after_tool == redrawn,
            "the view after the tool showed what a redraw does not (after_tool.png, redrawn.png)")


journey.run(steps, first_start=True)
