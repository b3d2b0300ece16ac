#!/usr/bin/python3
"""Journey: the panel designer's component-function list and its other exports over the sample
panel project. The tree page's list tab shows every module's name and function (looked at in the
screenshot); a double click on the second name and another row's name typed into it is refused,
the cell marked (looked at); the same cell given a new name is taken, and Files, Save writes it
into the panel project. On the Export page the three pages of the other exports (label file,
calculation program, marking program) are shown one by one, and the marking program's setup opens
with its two imports and, through Edit, the pair editor (all looked at)."""

import journey
import panel_form

TITLE = panel_form.TITLE


def names(path):
    """The symbol names of the project file's modules, by handle."""
    found = {}
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8-sig", "replace").splitlines()
    data = lines[lines.index("[DATA]") + 1:]
    for line in data:
        if not line.strip():
            break
        fields = line.split("###")
        found[fields[0]] = fields[-1]
    return found


def edit_cell(j, cell, text):
    j.double_click(*centre(j.control_rect(cell)))
    j.key("ctrl+a")
    j.type(text)
    j.key("Return")


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def show_tab(j, index):
    """Clicks the tree pages' tab, brought into view by the tab bar's arrows first."""
    for _ in range(4):
        if j.shown("PageControlTree -1 %d" % index):
            break
        x, y, w, h = j.control_rect("PageControlTree")
        # The right arrow at the bar's end, the left one beside it.
        j.glide(x + w - 6 if index > 0 else x + w - 26, y + 11)
        j.click()
    j.click_control("PageControlTree -1 %d" % index)


def steps(j):
    project = panel_form.sample_copy(j)
    before = names(project)
    j.check(before.get("1") == "-Q1" and before.get("2") == "-Q2", "the sample's names: %r" % before)
    form = panel_form.open_form(j)
    panel_form.open_project(j, form, project)

    # The tree pages' side made wider by its splitter, until their third tab shows.
    x, y, w, h = j.control_rect("PageControlTree")
    j.glide(x + w + 2, y + h // 2)
    j.press()
    j.glide(x + w + 300, y + h // 2)
    j.release()
    show_tab(j, 2)
    journey.wait_for(lambda: j.shown("SGridCompFuncList"), "the component-function list")
    journey.wait_for(lambda: j.shown("ButtonAutoRenameSymbolNames"), "the reset buttons")
    j.screenshot("panel_lists_comp_funcs.png", j.geometry(form))

    # The first row's name typed into the second: refused, marked; the mouse over the cell
    # shows why.
    edit_cell(j, "SGridCompFuncList 1 0", "-Q1")
    j.glide(10, 10)
    j.new_window(lambda: j.glide(*centre(j.control_rect("SGridCompFuncList 1 0"))), "the hint")
    j.screenshot("panel_lists_refused.png", j.geometry(form))
    edit_cell(j, "SGridCompFuncList 1 0", "-K9")
    # Leaving the list redraws the preview with the new name.
    show_tab(j, 0)
    journey.wait_for(lambda: j.shown("ScrollBoxPreview"), "the preview again")
    j.menu("alt+f", 3)
    j.expect(lambda: names(project).get("2"), "-K9", "the new name in the saved project")
    j.check(list(names(project).values()).count("-Q1") == 1, "the refused name not taken")

    # The Export page: the tab bar is as wide as its tabs.
    x, y, w, h = j.control_rect("PageControlTabs")
    j.glide(x + w - 12, y + h // 2)
    j.click()
    journey.wait_for(lambda: j.shown("PageControlOtherExports"), "the other exports")
    shots = (("ButtonToFile", "labels"), ("ButtonExportToEuroLink", "calculation"),
             ("ButtonClipProjectSetup", "marking"))
    for tab, (control, name) in enumerate(shots):
        j.click_control("PageControlOtherExports -1 %d" % tab)
        journey.wait_for(lambda: j.shown(control), "the %s page" % name)
        j.screenshot("panel_lists_%s.png" % name, j.geometry(form))
    j.check(j.shown("ComboBoxCPExports"), "the marking program's imports offered")

    j.click_control("ButtonClipProjectSetup")
    setup = j.answer("^ClipProject imports$")
    j.click_control("ListBoxImports 0 0")
    journey.wait_for(lambda: j.shown("ButtonEdit"), "the Edit button")
    j.screenshot("panel_lists_marking_setup.png", j.geometry(setup))
    j.click_control("ButtonEdit")
    pair = j.answer("^Edit$")
    j.screenshot("panel_lists_marking_pair.png", j.geometry(pair))
    j.key("Escape")
    j.wait_window_gone("^Edit$")
    j.key("Escape")
    j.wait_window_gone("^ClipProject imports$")
    journey.wait_for(lambda: j.active() == form, "the form in front again")

    j.key("Escape")
    j.wait_window_gone(TITLE)


journey.run(steps, first_start=True)
