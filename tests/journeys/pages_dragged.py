#!/usr/bin/python3
"""Journey: the sample's third page dragged by its tab onto the first page's tab with the mouse:
the page moves there (one page order of the project, the tabs following), and a page dragged in
the project tree is refused with a word and moves nothing."""

import journey


def steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    before = j.page_order()
    j.check(len(before) >= 3, "the sample has three pages: %r" % before)
    j.drag(j.page_tab_centre(2), j.page_tab_centre(0))
    moved = [before[2]] + before[:2] + before[3:]
    j.expect(lambda: j.page_order(), moved, "the third page dragged in front of the first")

    # The project tree: its pages unfolded as a person unfolds them (the project's arrow, then
    # the arrow of its pages two rows below), a page's row dragged down two rows.
    tree = j.wait_window("^Project tree$")
    x, y, width, height = j.control_rect("TreeView")

    def row(n, indent=0):
        return x + 7 + 19 * indent, y + 9 + 18 * n

    j.click(*row(0))
    j.click(*row(2, 1))
    before_tree = j.page_order()
    start = (row(5, 4)[0], row(5)[1])
    messages = set(j.windows("^MrlCAD$"))
    j.drag(start, (start[0], start[1] + 36))
    message = j.wait_new_active("^MrlCAD$", messages, "the tree's word on the drag")
    j.expect(lambda: j.dialog_text("Line1"), j.program_text(65473), "the refusal's words")
    j.key("Return")
    journey.wait_for(lambda: message not in set(j.windows("^MrlCAD$")), "the message closed")
    j.check(j.page_order() == before_tree, "the tree's drag moved pages: %r" % j.page_order())
    j.check(tree in set(j.windows("^Project tree$")), "the tree window went")


journey.run(steps)
