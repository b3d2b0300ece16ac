#!/usr/bin/python3
"""Journey: the project generator's whole job on the shipped data, from the Tools menu with fresh
settings. A copy of the shipped template, opened by Ctrl+O (its dialog starts in the documents
folder), gets its variable list again from
Tools > Create variable list, whose question answers Yes. Tools > Project generator offers the
shipped definition file first; Return shows the preview of its rows, and Return there generates
a project of three motor feeders from the shipped template, each page with the title block and
its row's names (-Q2, -K2, -M2 on page 2) inside the frame. "Create project definition file from
the active project", chosen by the arrow keys, opens its file dialog in the documents folder
(Escape there gives the keys back to the generator window); a file name typed and Return write
the workbook, which openpyxl reads with the rows' names. The main window takes the keys
afterwards: Page Up shows the second feeder. The Overview shows the page of the project chosen
in the project tree: the sample's after a click on its row, the generated one's after a click on
its row. Both actions on the open project take it, not the project a tool program chose for its
calls before. Exported by File > Export > PDF, the generated pages ink nothing outside their
frames and their title blocks' texts keep to their cells."""

import os
import shutil

import openpyxl

import journey
import pdf_pages

TITLE = "^Project generator$"
MESSAGE = "^Create project definition"  # the caption of the message that ends the dump
VARIABLES = "^Create variable list on"
PREVIEW = "^Generate new project$"  # the caption of the variable list's messages


def active_file(j):
    """The file name (without folder, upper case) of the project the user has open."""
    return os.path.basename(str(j.call(j.document(), "IKvnDocument", "Get_FileName"))).upper()


def tool_chose(j, handle):
    """The old interface's calls go to that project from now on, as a tool program that chose
    it for its calls and ended leaves them."""
    j.check(bool(j.call(j.obj("/App"), "IApp", "SetOleProject", handle)), "project %d chosen"
            % handle)


def names_on(j, page):
    symbols = j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols")))
    return {str(j.call(s, "IKvnSymbol", "Get_Name")) for s in symbols}


def generator(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Project generator")
    window = j.answer(TITLE)
    journey.wait_for(lambda: j.active() == window, "the generator window active")
    return window


def generate(j):
    app = j.obj("/App")
    sample = j.call(app, "IApp", "GetActiveProjectHandle")
    generator(j)
    # The shipped definition file is the one offered; Ok generates from it.
    offered = j.dialog_text("CmbInputlist")
    j.check(offered.endswith("DataDemo.csv"), "the shipped definition file offered: %r" % offered)
    j.key("Return")
    # The preview shows each row's values on its page; Return generates.
    j.answer(PREVIEW)
    j.screenshot("preview.png")
    j.key("Return")
    j.wait_window_gone(PREVIEW)
    j.wait_window_gone(TITLE)
    j.expect(lambda: j.call(app, "IApp", "GetActiveProjectHandle") != sample, True,
             "the generated project the active one")
    j.expect(lambda: len(j.pages()), 3, "three generated pages")
    # Never saved, it goes by one name: the title bar's, the object model's and the old
    # interface's.
    j.check(bool(j.windows(r"^MrlCAD - \[Project1\]$")), "the title bar names Project1")
    j.check(active_file(j) == "PROJECT1", "the document named Project1: %r" % active_file(j))
    j.call(app, "IApp", "GetActiveProject")
    named = str(j.call(app, "IApp", "GetProjectName"))
    j.check(named == "Project1", "the old interface names it Project1: %r" % named)
    pages = j.pages()
    for k, (page, row) in enumerate(zip(pages, ("1", "2", "3"))):
        names = names_on(j, page)
        j.check({"-Q" + row, "-K" + row, "-M" + row} <= names,
                "page %d holds its row's names: %r" % (k + 1, sorted(names)))
        header = str(j.call(app, "IApp", "GetHeaderFileName", k))
        j.check(header.upper().startswith("TITLE_A3"), "page %d's title block: %r" % (k + 1, header))
        out, box = j.outside_page_area(k, j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols"))))
        j.check(not out, "every symbol of page %d inside its area %r: %r" % (k + 1, box, out))


def dump(j):
    documents = j.path("home", "Documents")
    window = generator(j)
    j.key("Down", "Down")  # the third choice: the definition file from the active project
    j.key("Return")
    j.answer("^Save As$")
    folder = j.dialog_text("lookInCombo")
    j.check(os.path.realpath(folder) == os.path.realpath(documents),
            "the save dialog starts in the documents folder: %r" % folder)
    j.key("Escape")
    j.wait_window_gone("^Save As$")
    journey.wait_for(lambda: j.active() == window, "the generator window active again")

    target = j.path("work", "definition.xlsx")
    j.key("Return")
    j.answer("^Save As$")
    j.type_file_name(target)
    j.key("Return")
    j.wait_window_gone("^Save As$")
    # The run's message, in front of the generator window, answers Return; the generator
    # window closes after it.
    journey.wait_for(lambda: os.path.exists(target), "the definition file written")
    j.answer(MESSAGE)
    j.screenshot("message.png")
    j.key("Return")
    j.wait_window_gone(MESSAGE)
    j.wait_window_gone(TITLE)

    book = openpyxl.load_workbook(target, read_only=True)
    cells = {str(c) for sheet in book.worksheets for row in sheet.iter_rows(values_only=True)
             for c in row if c is not None}
    j.check({"-M1", "-M2", "Pump"} <= cells, "the rows' values in the workbook: %r" % sorted(cells))


def variable_list(j):
    app = j.obj("/App")
    template = j.path("work", "MotorFeeder.PRO")
    shutil.copy(j.program_file("DataTemplate", "MotorFeeder.PRO"), template)
    j.key("ctrl+o")
    j.answer("^Open")
    folder = j.dialog_text("lookInCombo")
    j.check(os.path.realpath(folder) == os.path.realpath(j.path("home", "Documents")),
            "the open dialog starts in the documents folder: %r" % folder)
    j.type_file_name(template)
    j.key("Return")
    j.expect(lambda: active_file(j), "MOTORFEEDER.PRO", "the template open")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Create variable list")
    # The shipped template has its list: the question to rebuild it answers Yes.
    j.answer(VARIABLES)
    j.expect(lambda: j.dialog_text("qt_msgbox_label").endswith("Rebuild variable list?"), True,
             "the question to rebuild the template's list")
    j.key("alt+y")
    j.wait_window_gone(VARIABLES)
    j.call(app, "IApp", "GetActiveProject")  # the old interface's calls on the open template
    tags = [str(v) for v in j.call(app, "IApp", "GetPageTagData", 0, 0)[0]]
    j.check("-M1/@3" in tags, "the template's variable list: %r" % tags)


def overview(j):
    """What the Overview window shows, once it has settled."""
    return j.settled_picture(j.geometry(j.wait_window("^Overview$")), "the overview settled")


def switch_in_tree(j, row, name):
    """A click on the project's row of the project tree (rows of 18 pixels) makes it active."""
    app = j.obj("/App")
    x, y, _, _ = j.control_rect("TreeView")
    j.glide(x + 60, y + 9 + 18 * row)
    j.click()

    def active():
        j.call(app, "IApp", "GetActiveProject")
        return os.path.basename(str(j.call(app, "IApp", "GetProjectName"))).upper()
    j.expect(active, name, "the project of tree row %d active" % row)


def steps(j):
    os.makedirs(j.path("home", "Documents"))
    sample = overview(j)
    # A plan program run before leaves the sample chosen for the old interface's calls; the
    # generator's actions still take the project the user has open.
    opened = j.call(j.obj("/App"), "IApp", "GetActiveProjectHandle")
    tool_chose(j, opened)
    variable_list(j)
    generate(j)
    tool_chose(j, opened)
    dump(j)
    # The main window answers again: Page Up shows the second feeder.
    j.go_to_page("2", key="Prior")
    generated = overview(j)
    j.check(generated != sample, "the overview shows the generated project's page")
    # The overview follows the project chosen in the tree (rows: the sample, the template, the
    # generated project).
    switch_in_tree(j, 0, "MOTORSTARTER.PRO")
    j.check(overview(j) == sample, "the overview shows the sample's page after the switch")
    j.go_to_page("2")
    main_circuit = overview(j)
    j.check(main_circuit != sample, "the overview follows the sample to its page 2")
    switch_in_tree(j, 2, "PROJECT1")
    j.check(overview(j) == generated, "the overview shows the generated page after the switch")
    switch_in_tree(j, 0, "MOTORSTARTER.PRO")
    j.check(overview(j) == main_circuit, "the overview shows the sample's page 2 again")
    switch_in_tree(j, 2, "PROJECT1")
    # The generated pages as their reader gets them: inside their frames, the title blocks'
    # texts (the generated project's title among them) in their cells.
    pdf_pages.check_pages(j, pdf_pages.export(j), range(len(j.pages())))


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
