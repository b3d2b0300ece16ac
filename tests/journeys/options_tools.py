#!/usr/bin/python3
"""Journey: Options > Tools... edits the Tools menu as a person does: a right-click under the
rows opens the page's menu, Add entry asks for the menu name and then for the program, and OK
puts the new entry after the others into the Tools menu and into the settings."""

import configparser

import journey

OPTIONS = "^Options$"
NAME = "Notes"
PROGRAM = "/usr/bin/true"


def widget_rect(j, name):
    return tuple(int(v) for v in j.system_variable("WidgetRect " + name))


def tools(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.open_menu("alt+t")
    items = [str(t) for t in j.system_variable("MenuItems Tools")]
    j.key("Escape")
    return items


def settings_tools(j):
    with open(j.path("settings", "KvnCad.INI"), "rb") as f:
        data = f.read()
    text = data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8-sig")
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    ini.optionxform = str
    ini.read_string(text)
    return dict(ini["Tools"]) if ini.has_section("Tools") else {}


def steps(j):
    before = tools(j)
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
    after = tools(j)
    j.check(NAME in after and [i for i in after if i != NAME] == before,
            "the Tools menu after the edit: %r (before %r)" % (after, before))
    stored = settings_tools(j)
    j.check(any(k.lower() == NAME.lower() or v.startswith(NAME) for k, v in stored.items()),
            "the settings' [Tools]: %r" % stored)


journey.run(steps)
