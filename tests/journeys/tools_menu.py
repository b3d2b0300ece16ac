#!/usr/bin/python3
"""Journey: a first start (settings without a plug-in list) lists the plug-ins the program ships
in the Tools menu, the project generator among them, and the tool programs it ships, the map
editor among them, opened by its key and read as the keys
reach it; the settings now name the module, and a new start lists it once, as before."""

import configparser

import journey

SHIPPED = "Project generator"
TOOL = "DWG/DXF map editor"


def tools(j):
    """The items of the Tools menu, opened by Alt+T as a person opens it, closed again."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.open_menu("alt+t")
    items = [str(t) for t in j.system_variable("MenuItems Tools")]
    j.screenshot("tools_menu.png")
    j.key("Escape")
    return items


def plugins(j):
    """The plug-in lines of the program's settings file, as Python's INI reader reads them."""
    with open(j.path("settings", "KvnCad.INI"), "rb") as f:
        data = f.read()
    # The program writes its settings as UTF-16 once it has written them.
    text = data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8-sig")
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    ini.optionxform = str
    ini.read_string(text)
    return dict(ini["Plugins"]) if ini.has_section("Plugins") else {}


def steps(j):
    first = tools(j)
    j.check(first.count(SHIPPED) == 1, "the shipped project generator in the Tools menu: %r" % first)
    j.check("Moskel.MIF" in plugins(j), "the module in the settings' plug-ins: %r" % plugins(j))
    j.check(TOOL in first, "the shipped map editor in the Tools menu: %r" % first)

    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([j.project])
    j.expect(lambda: tools(j), first, "the same Tools menu at the next start")


journey.run(steps)
