#!/usr/bin/python3
"""Journey: a first start (settings without a plug-in list) lists the plug-ins the program ships
in the Tools menu, the project generator among them, and the tool programs it ships, the map
editor among them, opened by its key and read as the keys
reach it; the settings now name the module, and a new start lists it once, as before."""

import journey

SHIPPED = "Project generator"
TOOL = "DWG/DXF map editor"


def steps(j):
    first = j.tools_menu_items("tools_menu.png")
    j.check(first.count(SHIPPED) == 1, "the shipped project generator in the Tools menu: %r" % first)
    j.check("Moskel.MIF" in j.settings_section("Plugins"),
            "the module in the settings' plug-ins: %r" % j.settings_section("Plugins"))
    j.check(TOOL in first, "the shipped map editor in the Tools menu: %r" % first)

    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([j.project])
    j.expect(lambda: j.tools_menu_items("tools_menu.png"), first,
             "the same Tools menu at the next start")


journey.run(steps, first_start=True)
