#!/usr/bin/python3
"""Journey: page 2 of the sample exported by File > Export > DXF (this page only), then opened by
Ctrl+O (OK in the import dialog) with the import's mapping file for this program's own drawings (ACAD.MAP of the settings
folder: the drawings come from this program, the name attribute "SN" is the symbol name): a new
project opens whose page has the lines of the page as they were exported, one symbol per
insert of the file, named by its name attribute, the file read here by its own group pairs, and
every text, the hidden articles too, with no warnings. A command file's FILEOPEN of the same
drawing opens it with no dialog and no window of the import, with the same contents. A .dxf that is no drawing gives the message that names the file and the line; a .dwg the
message that asks for DXF; after each the sample's window is as it was. The File menu's recent
files never offer the imported drawing, which was never saved as a project."""

import os

import journey

IMPORT_MESSAGE = "qt_msgbox_label"  # the text of the import's message box
# Articles of page 2's symbols, hidden attributes of their inserts.
ARTICLES = ("MPB-QM3-10A", "CTR-K3-9A-24DC")
HOST_MESSAGE = "Line1"  # the first line of the program's message dialog


def dxf_pairs(path):
    """The (code, value) pairs of an ASCII DXF file."""
    with open(path, encoding="ascii", errors="replace") as f:
        lines = [line.strip() for line in f]
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def entities(path):
    """The entities of the file's ENTITIES section: (kind, {code: first value})."""
    found = []
    for code, value in dxf_pairs(path):
        if code == 0:
            found.append((value, {}))
        elif found:
            found[-1][1].setdefault(code, value)
    kept, section = [], None
    for kind, groups in found:
        if kind == "SECTION":
            section = groups.get(2)
        elif section == "ENTITIES" and kind != "ENDSEC":
            kept.append((kind, groups))
    return kept


def inserts(path):
    """The name attribute ("SN") of each insert of the file, "" for one without."""
    names = []
    for kind, groups in entities(path):
        if kind == "INSERT":
            names.append("")
        elif kind == "ATTRIB" and names and groups.get(2) == "SN":
            names[-1] = groups.get(1, "")
    return names


def active_file(j):
    """The file name of the active project."""
    return str(j.call(j.document(), "IKvnDocument", "Get_FileName"))


def open_file(j, path, dialog=True):
    """Ctrl+O of the file, then OK in the import dialog (a DWG file never reaches it)."""
    j.key("ctrl+o")
    j.answer("^Open")
    j.type_file_name(path)
    j.key("Return")
    if dialog:
        j.answer("^Import DWG/DXF$")
        j.key("Return")


def refused(j, path, box, control, *words):
    """The file opened by Ctrl+O is refused with a message (the box of that title, its text in
    that control) holding the words; the import's own refusal comes after its dialog's OK. After
    OK the sample is the active project again, its window shown as before."""
    sample = active_file(j)
    title = j.xdotool("getwindowname", j.main_window).strip()
    open_file(j, path, dialog=box != "^MrlCAD$")
    j.answer(box)
    text = j.dialog_text(control)
    for word in words:
        j.check(word in text, "%r in the message %r" % (word, text))
    j.key("Return")
    j.wait_window_gone(box)
    j.expect(lambda: active_file(j), sample,
             "the sample the active project after " + os.path.basename(path))
    j.expect(lambda: j.xdotool("getwindowname", j.main_window).strip(), title,
             "the sample's window shown in the main window as before")


def steps(j):
    j.go_to_page("2")
    lines = sorted(j.lines())
    count = len(j.symbols())
    j.check(count and lines, "the sample's page 2 has symbols and lines")

    target = j.path("work", "page2.dxf")
    j.menu_item("alt+f", "File", "Export")
    j.key("Down", "Return")  # DXF, below DWG
    j.answer("^Save")
    j.type_file_name(target)
    j.key("Return")
    j.answer("^DXF export$")
    # From the code page box over the version box to the save modes: the third, this page only.
    j.key("Tab", "Tab", "Down", "Down", "Return")
    journey.wait_for(lambda: os.path.exists(target), "the export to write " + target)
    j.wait_window_gone("^DXF export$")
    exported = inserts(target)
    j.check(len(exported) >= count, "an insert per symbol in the file: %r" % exported)

    with open(j.path("settings", "ACAD.MAP"), "w") as f:
        f.write("[System]\nApplication=Korvane\n[TextTypes]\nSYMBOLNAME=SN\n")
    sample = active_file(j)
    open_file(j, target)
    j.expect(lambda: active_file(j) != sample, True, "the drawing opened as a project of its own")
    j.expect(lambda: sorted(j.lines()), lines, "the lines as exported")
    j.expect(lambda: sorted(j.symbol_names()), sorted(exported),
             "a symbol per insert, named as in the file")
    j.screenshot("imported.png")
    # Every text came back, the hidden articles of the symbols too: nothing was left out, so
    # the run has no warnings to show.
    texts = j.texts()
    for article in ARTICLES:
        j.check(article in texts, "the hidden article %s among the page's texts" % article)
    j.check(not j.windows("^Warnings while importing$"), "no warnings shown")
    # An imported drawing is no project file yet: the recent files do not offer it.
    j.open_menu("alt+f")
    recent = [str(item) for item in j.system_variable("MenuItems File") if "page2" in str(item)]
    j.key("Escape")
    j.check(not recent, "the File menu offers the imported drawing: %r" % recent)
    j.menu_item("alt+f", "File", "Close")
    j.answer("^MrlCAD$")  # keep the imported project?
    j.key("alt+n")
    j.expect(lambda: active_file(j), sample, "the sample active again")

    garbage = j.path("work", "garbage.dxf")
    with open(garbage, "w") as f:
        f.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n0\nENDSEC\n0\nEOF\n")
    refused(j, garbage, "^DWG/DXF import$", IMPORT_MESSAGE, garbage, "line 8")

    dwg = j.path("work", "plan.dwg")
    with open(dwg, "wb") as f:
        f.write(b"AC1015" + bytes(122))
    refused(j, dwg, "^MrlCAD$", HOST_MESSAGE, dwg, "DXF")

    # A command file opens the same drawing unattended: no import dialog and no window of the
    # run, the lines, symbols and every text as by hand.
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    command = j.path("work", "import.cmd")
    with open(command, "w") as f:
        f.write("FILEOPEN %s\n" % target)
    j.start_program([j.project, command])
    j.expect(lambda: os.path.basename(active_file(j)).lower(), "page2.pro",
             "the command file's drawing opened as a project of its own")
    j.expect(lambda: sorted(j.lines()), lines, "the lines as exported")
    j.expect(lambda: sorted(j.symbol_names()), sorted(exported), "a symbol per insert")
    texts = j.texts()
    for article in ARTICLES:
        j.check(article in texts, "the hidden article %s among the page's texts" % article)
    for title in ("^Import DWG/DXF$", "^Warnings while importing$", "^DWG/DXF import$"):
        j.check(not j.windows(title), "no window %s in an unattended import" % title)
    j.screenshot("command_file.png")


journey.run(steps, first_start=True)
