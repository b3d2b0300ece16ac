#!/usr/bin/python3
"""Journey: the project tree window, open at the first start beside the drawing, walked with the
mouse as a person walks it: the arrows of the sample's project node and of its pages unfold
them, and a click on a page's row shows that page in the drawing."""

import journey

TREE_ITEM = "Tree window"


def steps(j):
    j.expect(lambda: j.page_number(), "1", "the sample opens on its title page")
    # At the first start the floating tree is mapped below the maximised main window, where it
    # cannot be seen: View > Project tree hides it and a second time shows it above.
    for _ in range(2):
        j.menu_item("alt+v", "View", TREE_ITEM)
    j.wait_window("^Project tree$")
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
