#!/usr/bin/python3
"""Journey: Options > Tools... edits the Tools menu as a person does: a right-click under the
rows opens the page's menu, Add entry asks for the menu name and then for the program, and OK
puts the new entry after the others into the Tools menu and into the settings."""

import journey

OPTIONS = "^Options$"
NAME = "Notes"
PROGRAM = "/usr/bin/true"


def widget_rect(j, name):
    return tuple(int(v) for v in j.system_variable("WidgetRect " + name))


def steps(j):
    before = j.tools_menu_items()
    j.menu_item("alt+o", "Options", "Tools...")
    j.answer(OPTIONS)
    x, y, w, h = widget_rect(j, "Tools")
    # Under the rows: the new entry goes after the last one.
    j.glide(x + 40, y + h - 12)
    j.new_window(lambda: j.click(button=3), "the page's menu")
    j.key("a")
    asked = j.answer("^Add entry$")
    j.type(NAME)
    # The program is asked in a box of the same title.
    j.new_window(lambda: j.key("Return"), "the question for the program")
    journey.wait_for(lambda: asked not in j.windows("^Add entry$"), "the name's box gone")
    j.type(PROGRAM)
    j.key("Return")
    j.wait_window_gone("^Add entry$")
    x, y, w, h = widget_rect(j, "SetupButton")
    j.glide(x + w // 2, y + h // 2)
    j.click()
    j.wait_window_gone(OPTIONS)
    after = j.tools_menu_items()
    j.check(NAME in after and [i for i in after if i != NAME] == before,
            "the Tools menu after the edit: %r (before %r)" % (after, before))
    stored = j.settings_section("Tools")
    j.check(any(k.lower() == NAME.lower() or v.startswith(NAME) for k, v in stored.items()),
            "the settings' [Tools]: %r" % stored)


journey.run(steps, first_start=True)
