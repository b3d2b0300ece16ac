#!/usr/bin/python3
"""Journey: the panel designer opens with an article in each module picker, chosen from the
shipped kit's module database. A click on the first picker's function list and a click on the
next entry of its list choose the next function: the lists below follow, keep the current that
the new function has too, and show that article. The Panel page's DB button opens the record
selection; a filter typed into it and Return take that panel (looked at in the screenshots). In
Settings... another column chosen for the currents with the keys and applied is stored, and the
restart message closes the form; the settings keep the articles shown for the next start."""

import configparser

import journey

TITLE = "^Tessaro$"


def settings(j):
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    ini.optionxform = str
    with open(j.path("settings", "Tessaro.ini"), "rb") as f:
        ini.read_string(f.read().decode("utf-8-sig"))
    return ini


def text(j, name):
    return j.control_text(name)[0]


def steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Panel designer")
    form = j.answer(TITLE)
    journey.wait_for(lambda: j.active() == form, "the form active")
    j.expect(lambda: text(j, "ComboBoxR1Description") != "", True, "an article in R1")
    first = text(j, "ComboBoxR1CompF")

    # The second function of the list (the kit's breakers), clicked in the open list.
    popup = j.new_window(lambda: j.click_control("ComboBoxR1CompF"), "the list to open")
    x, y, w, h = j.geometry(popup)
    rows = 4  # the kit's module functions
    j.glide(x + w // 2, y + h * 3 // (2 * rows))
    j.click()
    j.expect(lambda: text(j, "ComboBoxR1CompF") != first, True, "another function")
    # The current of 10 A stays chosen, as the breakers have it too.
    j.expect(lambda: text(j, "ComboBoxR1Description"), "B10, Circuit breaker 1-pole B10",
             "the breaker of the current kept")
    j.check(text(j, "ComboBoxR1Phases") == "1", "its phases: %r" % text(j, "ComboBoxR1Phases"))
    j.screenshot("panel_pickers_components.png")

    # The Panel page, reached with Ctrl+Tab from the favourites (a list takes the key as a
    # letter to look for).
    j.click_control("ListBoxFavorites")
    j.key("ctrl+Tab")
    journey.wait_for(lambda: j.shown("ButtonPanelDB"), "the Panel page shown")
    j.new_window(lambda: j.click_control("ButtonPanelDB"), "the record selection")
    j.type("E2")
    j.expect(lambda: text(j, "StatusBar").startswith("2 "), True, "the two panels of type E2")
    j.screenshot("panel_pickers_selection.png")
    j.key("Return")
    j.expect(lambda: text(j, "ComboBoxPanelDescription"), "E2, Enclosure 300X400X100",
             "the panel chosen in the dialog")
    j.expect(lambda: text(j, "ComboBoxPanelModules"), "24", "its module count")

    # Settings...: another column for the currents, applied; the module must restart.
    j.new_window(lambda: j.menu("alt+s", 0), "the settings dialog")
    journey.wait_for(lambda: j.shown("ComboBoxAmps"), "the Database tab")
    was = text(j, "ComboBoxAmps")
    j.click_control("ComboBoxAmps")
    j.key("Escape")
    j.key("Down")
    j.expect(lambda: text(j, "ComboBoxAmps") != was, True, "another column for the currents")
    amps = text(j, "ComboBoxAmps")
    j.screenshot("panel_pickers_settings.png")
    j.click_control("ButtonApply")
    # The restart message comes as the dialog closes; answered once it is up (sent earlier, the
    # key never reaches it); the form closes with the dialog.
    j.new_window(lambda: j.key("Escape"), "the restart message")
    j.key("Return")
    j.wait_window_gone(TITLE)
    ini = settings(j)
    j.check(ini["DBFields1"].get("Amps") == amps, "the column stored: %r" % dict(ini["DBFields1"]))
    j.check(ini["SystemData"].get("UseDBSetupNumber") == "1", "the setup made the active one")
    last = dict(ini["LastUsed"]) if ini.has_section("LastUsed") else {}
    j.check(last.get("R1") == "4011002", "the breaker kept: %r" % last)
    j.check(last.get("Panel") == "4011028", "the panel kept: %r" % last)


journey.run(steps, first_start=True)
