#!/usr/bin/python3
"""Journey: the sample's pages renumbered through the object model, as a tool that renumbers a
project does it (each page's number written in turn): the page tabs show the new numbers at
once, as they show them after the window has gone to another page and back."""

import journey


def steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    tabs = j.control_rect("PageTabs")
    before = j.picture(tabs)
    pages = j.pages()
    numbers = [str(j.call(p, "IKvnPage", "Get_PageNumber")) for p in pages]
    j.check(len(pages) >= 3, "the sample has pages to renumber: %r" % numbers)
    renumbered = [str(10 + 2 * i) for i in range(len(pages))]
    for page, number in zip(pages, renumbered):
        j.call(page, "IKvnPage", "Set_PageNumber", number)
    j.expect(lambda: [str(j.call(p, "IKvnPage", "Get_PageNumber")) for p in j.pages()],
             renumbered, "the pages renumbered")
    j.expect(lambda: j.picture(tabs) != before, True, "the tabs show the new numbers")
    shown = j.picture(tabs)

    # Another page and back: the tabs are made again from the pages.
    first = j.page_number()
    j.key("Next")
    journey.wait_for(lambda: j.page_number() != first, "the next page")
    j.key("Prior")
    journey.wait_for(lambda: j.page_number() == first, "the first page again")
    j.expect(lambda: j.picture(tabs) == shown, True, "the tabs as they were made again")


journey.run(steps)
