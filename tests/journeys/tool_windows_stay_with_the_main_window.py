#!/usr/bin/python3
"""Journey: the floating project tree and overview windows stay with the main window. Under
openbox the main window is restored and maximised again by double clicks on its title: both tool
windows stay mapped and above it. With the main window left at 1200 x 800 and no place stored
for them, they open inside it (they stood at fixed places of the screen, half outside it). The
tree dragged by its title to another place comes back there after a restart; places stored
beyond the screen (a larger screen's) open wholly on it."""

import configparser
import os

import journey

TITLES = {"tree": "^Project tree$", "overview": "^Overview$"}
FORMS = "KvnForms.ini"
MAIN = (60, 40, 1200, 800)
SCREEN = (1600, 1000)


def tool_windows(j):
    """The two tool windows, once both are mapped."""
    def found():
        shown = {k: j.windows(t) for k, t in TITLES.items()}
        return {k: w[0] for k, w in shown.items() if w} if all(shown.values()) else None
    return journey.wait_for(found, "the project tree and the overview mapped")


def above_main(j, what):
    tools = tool_windows(j)
    for name, window in tools.items():
        j.expect(lambda: j.above(window, j.main_window), True,
                 "the %s above the main window %s" % (name, what))
    return tools


def inside(outer, inner):
    x, y, w, h = outer
    a, b, c, d = inner
    return x <= a and y <= b and a + c <= x + w and b + d <= y + h


def edit_ini(path, change):
    """The INI file (UTF-16 once the program wrote it) read, changed and written as UTF-8."""
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8-sig")
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    ini.optionxform = str
    ini.read_string(text)
    change(ini)
    with open(path, "w", encoding="utf-8") as f:
        ini.write(f, space_around_delimiters=False)


def restart(j):
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([j.project])
    journey.wait_for(lambda: j.active() == j.main_window, "the main window active")


def drop_places(ini):
    for section, keys in (("TreeViewWindow", ("TreeViewPosX", "TreeViewPosY", "TreeViewHeight",
                                              "TreeViewWidth")),
                          ("ViewWindow", ("ViewPosX", "ViewPosY", "ViewHeight", "ViewWidth"))):
        for key in keys:
            if ini.has_section(section):
                ini.remove_option(section, key)


def steps(j):
    above_main(j, "at the start")
    j.title_double_click()
    above_main(j, "after it was restored")
    j.title_double_click()
    above_main(j, "after it was maximised again")

    # The main window left at 1200 x 800, no place stored for the tool windows.
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)

    def normal_main(ini):
        section = next(s for s in ini.sections() if s.lower().startswith("main") and
                       any(k.lower() == "state" for k in ini[s]))
        for key in [k for k in ini[section] if k.lower() in ("state", "left", "top", "width",
                                                              "height")]:
            del ini[section][key]
        ini[section].update({"State": "0", "Left": str(MAIN[0]), "Top": str(MAIN[1]),
                             "Width": str(MAIN[2]), "Height": str(MAIN[3])})
    edit_ini(j.path("settings", FORMS), normal_main)
    edit_ini(j.path("settings", "KvnCad.INI"), drop_places)
    j.start_program([j.project])
    main = j.geometry(j.main_window, frame=True)
    j.check(main == MAIN, "the main window at %r, left at %r" % (main, MAIN))
    tools = above_main(j, "at 1200 x 800")
    for name, window in tools.items():
        place = j.geometry(window, frame=True)
        j.check(inside(main, place), "the %s at %r, outside the main window at %r" %
                (name, place, main))

    # The tree dragged by its title a little to the left and down: the next start opens it there.
    # A floating dock window draws its own title bar, under its top edge (which resizes it).
    x, y, w, _ = j.geometry(tools["tree"], frame=True)
    _, inner_y, _, _ = j.geometry(tools["tree"])
    grip = (x + w // 2, inner_y + 10)
    j.glide(*grip)
    j.press()
    j.glide(grip[0] - 150, grip[1] + 60, steps=12)
    j.release()
    j.expect(lambda: j.geometry(tools["tree"], frame=True)[:2], (x - 150, y + 60),
             "the tree where it was dropped")
    kept = {k: j.geometry(w, frame=True) for k, w in tools.items()}
    restart(j)
    tools = above_main(j, "after a restart")
    for name, window in tools.items():
        j.expect(lambda: j.geometry(window, frame=True), kept[name],
                 "the %s where it was before the restart" % name)

    # Places of a larger screen: each opens wholly on this one.
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)

    def beyond(ini):
        ini["TreeViewWindow"].update({"TreeViewPosX": "1450", "TreeViewPosY": "100"})
        ini["ViewWindow"].update({"ViewPosX": "1500", "ViewPosY": "900"})
    edit_ini(j.path("settings", "KvnCad.INI"), beyond)
    j.start_program([j.project])
    for name, window in above_main(j, "with places beyond the screen").items():
        place = j.geometry(window, frame=True)
        j.check(inside((0, 0) + SCREEN, place), "the %s at %r, not wholly on the screen %r" %
                (name, place, SCREEN))


journey.run(steps)
