#!/usr/bin/python3
"""Journey: Insert > Page..., the parts list kind; in the template chooser that follows, Right
and Return take the template right of "Empty page" (the program's "Parts list"): the new page is
that template's. Then again, the chooser switched to its list view by its button and clicked
where the template's icon stood (no entry there now) and OK: the entry chosen before stays
chosen and the page is made."""

import journey

PART = 4
# The New page dialog's kinds, top to bottom: normal, ignored, unit list, index, parts list.
PART_ITEM = 4


def open_chooser(j):
    j.insert_page(PART_ITEM)
    return j.answer("^New$")


def page_titles(j):
    return [(int(j.call(p, "IKvnPage", "Get_PageFunction")),
             str(j.call(p, "IKvnPage", "Get_Title"))) for p in j.pages()]


def steps(j):
    before = page_titles(j)
    open_chooser(j)
    j.expect(lambda: str(j.system_variable("FocusedControl")), "ListView",
             "the chooser's entries hold the keys")
    j.key("Right")
    j.key("Return")
    j.wait_window_gone("^New$")
    j.expect(lambda: page_titles(j), before[:1] + [(PART, "Parts list")] + before[1:],
             "a page of the parts list template after the first page")

    before = page_titles(j)
    open_chooser(j)
    # Where the template's icon stands in the large icons, then the list view by its button.
    x, y, w, h = j.control_rect("ListView 1 0")
    j.click_control("ListToolBtn")
    j.expect(lambda: j.control_rect("ListView 1 0") != (x, y, w, h), True,
             "the entries laid out as a list")
    j.click(x + w // 2, y + h // 2)
    j.key("alt+o")
    j.wait_window_gone("^New$")
    j.expect(lambda: len(page_titles(j)), len(before) + 1, "OK made a page")
    made = page_titles(j)[1]
    j.check(made[0] == PART and made[1] != "Parts list",
            "the page of the entry chosen before the click (Empty page): %r" % (made,))


journey.run(steps)
