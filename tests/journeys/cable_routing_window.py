#!/usr/bin/python3
"""Journey: the sample's cabinet layout page, a right click on a free spot and "Cable Routing..."
of the context menu: the router's output window opens with its lists and Esc closes it. The File
menu offers Find... only when the project search library lies in the program folder, which a
build does not ship."""

import journey


def steps(j):
    layout = next(str(j.call(p, "IKvnPage", "Get_PageNumber")) for p in j.pages()
                  if int(j.call(p, "IKvnPage", "Get_PageType")) == 1)
    j.go_to_page(layout)
    j.glide(*j.drawing_spot(0.3, 0.15))
    j.key("Escape")
    menus = set(j.windows(""))
    j.click(button=3)
    journey.wait_for(lambda: set(j.windows("")) - menus, "the context menu")
    x, y, w, h = j.control_rect("StdPopupMenu PopUpQuillan")
    before = set(j.windows(".+"))
    j.click(x + w // 2, y + h // 2)
    window = j.wait_new_active(".+", before, "the router output window")
    title = j.xdotool("getwindowname", window).strip()
    j.check(title == "Quillan output", "Cable Routing... opened %r" % title)
    j.key("Escape")
    journey.wait_for(lambda: window not in set(j.windows(".+")), "the output window closed")

    items = [str(t) for t in j.system_variable("MenuItems File")]
    j.check("Find" not in items, "File offers Find without its library: %r" % items)


journey.run(steps)
