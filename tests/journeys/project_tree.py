#!/usr/bin/python3
"""Journey: the project tree window, open at the first start above the maximised main window,
walked with the mouse as a person walks it: the arrows of the sample's project node and of its
pages unfold them, and a click on a page's row shows that page in the drawing."""

import journey


def steps(j):
    j.expect(lambda: j.page_number(), "1", "the sample opens on its title page")
    # The floating tree shows at the first start, kept above the main window as its tool window.
    tree = j.wait_window("^Project tree$")
    j.expect(lambda: j.above(tree, j.main_window), True, "the tree window above the main window")
    x, y, width, height = j.control_rect("TreeView")

    def row(n, indent=0):
        """The point of the tree's row n (rows of 18 pixels), at the arrow of its level."""
        return x + 7 + 19 * indent, y + 9 + 18 * n

    # The project's arrow, then the arrow of its pages two rows below.
    j.glide(*row(0))
    j.click()
    j.glide(*row(2, 1))
    j.click()
    # A click on a page's row shows the page.
    for number, n in (("3", 5), ("2", 4)):
        j.glide(row(n, 4)[0], row(n)[1])
        j.click()
        j.expect(lambda: j.page_number(), number, "the node of page %s shows it" % number)

journey.run(steps)
