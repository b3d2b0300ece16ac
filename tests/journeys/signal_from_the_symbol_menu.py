#!/usr/bin/python3
"""Journey: the rail end SGSIGNAL.SYM, a signal, taken from the symbol menu of the context menu
(the browser opens in the program folder at a first start), placed by a click and the project
saved with Ctrl+S: the file lists its type with the project's signal types, so a reload and a
save write the same list."""

import journey


def signal_types(path):
    with open(path, "rb") as f:
        return [line.split(None, 1)[1].strip().decode(errors="replace")
                for line in f.read().splitlines() if line.startswith(b".SigType ")]


def steps(j):
    j.go_to_page("2")
    before = len(j.symbols())
    spot = j.drawing_spot(0.3, 0.85)
    j.glide(*spot)
    j.key("Escape")
    j.key("s")
    menus = set(j.windows(""))
    j.click(button=3)
    journey.wait_for(lambda: set(j.windows("")) - menus, "the context menu")
    x, y, w, h = j.control_rect("StdPopupMenu PopUpSymbmenu")
    j.click(x + w // 2, y + h // 2)
    browser = j.wait_window("^Symbol library")
    j.choose_in_browser(j.geometry(browser), "SGSIGNAL")
    j.key("Return")
    j.wait_window_gone("^Symbol library")
    j.glide(spot[0] - 10, spot[1] + 10)
    j.click(*spot)
    j.expect(lambda: len(j.symbols()), before + 1, "the signal placed")
    j.key("Escape")
    listed = signal_types(j.project)
    j.check("SGSIGNAL.SYM" not in listed, "the sample lists the rail end already: %r" % listed)

    j.save_and_restart()
    saved = signal_types(j.project)
    j.check("SGSIGNAL.SYM" in saved, "the saved project's signal types: %r" % saved)
    # The reloaded project saved under another name writes the same list.
    again = j.path("again.PRO")
    j.call(j.document(), "IKvnDocument", "SaveAs", again)
    j.check(signal_types(again) == saved,
            "saved again after the reload: %r, first %r" % (signal_types(again), saved))


journey.run(steps)
