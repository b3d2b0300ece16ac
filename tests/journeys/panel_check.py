#!/usr/bin/python3
"""Journey: the panel designer's module database check. Settings... opens the settings dialog;
its second tab, with every importance ticked by the mouse and the check run, lists the shipped
kit's findings with the records counted in the status (looked at in the screenshot). A double
click on the first finding opens the field value editor over its record, the edited field red
(looked at); Escape leaves it and the dialog without a change, and the form closes."""

import journey
import panel_form

TITLE = panel_form.TITLE


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def steps(j):
    form = panel_form.open_form(j)

    dialog = j.new_window(lambda: j.menu("alt+s", 0), "the settings dialog")
    j.click_control("PageControl -1 1")
    journey.wait_for(lambda: j.shown("ButtonRunCheck"), "the check tab")
    for row in (1, 2):
        x, y, w, h = j.control_rect("CheckListBoxImportance %d 0" % row)
        # The tick box at the item's left.
        j.glide(x + 10, y + h // 2)
        j.click()
    j.click_control("ButtonRunCheck")
    journey.wait_for(lambda: j.shown("StringGridCheckDB 0 0"), "a finding listed")
    j.expect(lambda: j.control_text("StatusBarCheckDB0")[0] != "", True, "the records counted")
    j.screenshot("panel_check_findings.png", j.geometry(dialog))

    j.double_click(*centre(j.control_rect("StringGridCheckDB 0 0")))
    editor = j.answer(" - Editing field=")
    journey.wait_for(lambda: j.shown("StringGridShow"), "the record view")
    j.check(j.geometry(editor)[3] > 200, "the editor laid out: %r" % (j.geometry(editor),))
    j.screenshot("panel_check_editor.png", j.geometry(editor))
    j.key("Escape")
    j.wait_window_gone(" - Editing field=")
    j.key("Escape")
    journey.wait_for(lambda: dialog not in j.windows(""), "the settings dialog closed")
    journey.wait_for(lambda: j.active() == form, "the form in front again")
    j.key("Escape")
    j.wait_window_gone(TITLE)


journey.run(steps, first_start=True)
