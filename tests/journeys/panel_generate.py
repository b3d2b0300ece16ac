#!/usr/bin/python3
"""Journey: in the panel designer, Files > Open... loads the sample panel project; a click on the
last tab shows the Export page, and its "Generate project" button opens the kit's
template as a new project of the program, draws the enclosure, its modules and the supply on the
layout page, renumbers the pages and names the project after the panel project (looked at in the
screenshots). Escape closes the form; the generated project is the active one, showing its layout
page; the diagram and every generated page between them are shown whole (looked at), and each
page's title block names the project and the page."""

import os
import shutil

import journey

TITLE = "^Tessaro$"


def file_name(j):
    return os.path.basename(str(j.call(j.document(), "IKvnDocument", "Get_FileName")))


def steps(j):
    project = j.path("work", "Distribution.TSRP")
    shutil.copy(os.path.join(os.path.dirname(j.program), "Samples", "Distribution.TSRP"), project)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    before = file_name(j)
    j.menu_item("alt+t", "Tools", "Panel designer")
    form = j.answer(TITLE)
    journey.wait_for(lambda: j.active() == form, "the form active")

    j.menu("alt+f", 1)
    j.answer("^Open$")
    j.type_file_name(project)
    j.key("Return")
    j.wait_window_gone("^Open$")
    journey.wait_for(lambda: j.active() == form, "the form active again")

    # The last tab: the tab bar is as wide as its tabs.
    x, y, w, h = j.control_rect("PageControlTabs")
    j.glide(x + w - 12, y + h // 2)
    j.click()
    journey.wait_for(lambda: j.shown("ButtonToAutomation"), "the Export page shown")
    j.click_control("ButtonToAutomation")
    j.expect(lambda: file_name(j).startswith("Distribution"), True,
             "the generated project named after the panel project (was %r)" % before)
    journey.wait_for(lambda: j.active() == form, "the form in front again")
    j.screenshot("panel_generate_form.png")

    j.key("Escape")
    j.wait_window_gone(TITLE)
    title = str(j.call(j.page(), "IKvnFigure", "Get_Title"))
    j.check(title == "Panel drawing", "the layout page shown: %r" % title)
    names = sorted(j.symbol_names())
    j.check(len(names) == 8, "the enclosure, six modules and the supply: %r" % names)
    j.check("-A1" in names and "-Q1" in names, "the enclosure and the first module: %r" % names)
    numbers = [str(j.call(p, "IKvnPage", "Get_PageNumber")) for p in j.pages()]
    # The generated component-function list stands behind the layout page; the single-line
    # diagram comes last, on the template's page.
    j.check(numbers == ["1", "2", "3", "4", "5"], "the pages renumbered: %r" % numbers)
    last = str(j.call(j.pages()[-1], "IKvnFigure", "Get_Title"))
    j.check(last == "SLD", "the single-line diagram last: %r" % last)
    j.screenshot("panel_generate_layout.png")
    diagram = j.pages()[-1]
    symbols = j.items(j.obj(j.call(diagram, "IKvnPage", "Get_Symbols")))
    j.check(len(symbols) > 6, "the single-line diagram drawn: %d symbols" % len(symbols))
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", diagram)
    j.call(j.document(), "IKvnDocument", "ZoomAll")
    j.screenshot("panel_generate_diagram.png")
    # The generated pages between the layout page and the diagram, each shown whole.
    for number, page in enumerate(j.pages()[1:-1], start=2):
        j.call(j.document(), "IKvnDocument", "Set_ActivePage", page)
        j.call(j.document(), "IKvnDocument", "ZoomAll")
        # Wider and taller than the page: the docked bars cover the view's top and right.
        left, top, bottom, right = (int(v) for v in j.system_variable("CurrentZoom"))
        w, h = right - left, top - bottom
        zoom = [left - w // 20, top + h * 2 // 5, bottom - h // 20, right + w // 2]
        j.call(j.drawing(), "IKvnDrawing", "Set_SystemVariable", "CurrentZoom",
               journey.dbus.Array([journey.dbus.Int32(v) for v in zoom], signature="v"))
        j.screenshot("panel_generate_page%d.png" % number)
    # Every generated page's title block names the project and the page by its title, the
    # diagram made in a project of its own and copied in too.
    for page in j.pages():
        j.call(j.document(), "IKvnDocument", "Set_ActivePage", page)
        j.check_title_block(str(j.call(page, "IKvnFigure", "Get_Title")))


journey.run(steps)
