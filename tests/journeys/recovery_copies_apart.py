#!/usr/bin/python3
"""Journey: at a first start on the sample, Tools > Symbol documentation run twice (the second
time on one symbol of the library), each making an unsaved project named "Glimmar", and a DXF
drawing imported by Ctrl+O: three unsaved projects, two of one name, none changed by hand. The
program writes a recovery copy of each; it is then killed (SIGKILL). The next start asks about
each copy in its own question, Return restores each, and the three restored projects hold what
the three held before, each its own drawing, each unsaved; the imported drawing, never saved,
still asks for its name. The restored projects go on writing each their own copy: three copies
stay, one for each."""

import glob
import os
import shutil

import journey

TITLE = "^Symbol documentation$"
DRAWING = os.path.join(journey.SOURCE_DIR, "main", "dwg", "import", "tests", "fixtures",
                       "relay_page.dxf")


def documents(j):
    return j.items(j.obj(j.call(j.app, "IKvnApplication", "Get_Documents")))


def contents(j, document):
    """What a project holds: its name without folder and, page by page, its symbols' names
    and its number of lines."""
    name = os.path.basename(str(j.call(document, "IKvnDocument", "Get_FileName")))
    drawing = j.obj(j.call(document, "IKvnDocument", "Get_Drawing"))
    pages = []
    for page in j.items(j.obj(j.call(drawing, "IKvnDrawing", "Get_Pages"))):
        lines = j.obj(j.call(page, "IKvnFigure", "Get_Lines"))
        pages.append((tuple(sorted(j.symbol_names(page))),
                      int(j.call(lines, "Collection", "Count"))))
    return os.path.splitext(name)[0].lower(), tuple(pages)


def unsaved(j):
    """The contents of every unsaved project, sorted, with whether it is a new file."""
    held = []
    for document in documents(j):
        if not bool(j.call(document, "IKvnDocument", "Get_Saved")):
            held.append((contents(j, document),
                         bool(j.call(document, "IKvnDocument", "Get_IsNewFile"))))
    j.release_objects()
    return sorted(held)


def document_library(j, mask=None):
    """Tools > Symbol documentation on the library the window proposes (or on the mask typed
    into its library box), Return: back when the documentation is the active project."""
    count = len(documents(j))
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Symbol documentation")
    window = j.answer(TITLE)
    if mask:
        x, y, w, h = j.geometry(window)
        j.click(x + 175, y + 179)
        j.key("ctrl+a")
        j.type(mask)
    j.key("Return")
    # One symbol is documented before its progress window would be seen.
    j.expect(lambda: len(documents(j)), count + 1, "the documentation project opened")
    j.wait_window_gone("^Creating symbol documentation")
    j.wait_window_gone(TITLE)
    j.expect(lambda: os.path.basename(str(j.call(j.document(), "IKvnDocument", "Get_FileName"))),
             "Glimmar", "the documentation named Glimmar")


def steps(j):
    copies = lambda: sorted(glob.glob(j.path("settings", "*.$PR")))
    library = j.program_file("Symbols")
    document_library(j)
    document_library(j, library + "/IEC_LAMP.SYM")
    drawing = j.path("work", os.path.basename(DRAWING))
    shutil.copy(DRAWING, drawing)
    count = len(documents(j))
    j.key("ctrl+o")
    j.answer("^Open")
    j.type_file_name(drawing)
    j.key("Return")
    j.answer("^Import DWG/DXF$")
    j.key("Return")
    j.expect(lambda: len(documents(j)), count + 1, "the drawing imported as a project")
    before = unsaved(j)
    names = [held[0][0] for held in before]
    j.check(names == ["glimmar", "glimmar", "relay_page"],
            "three unsaved projects, two named Glimmar: %r" % names)
    j.check(before[0][0] != before[1][0], "the two documentations hold different symbols")
    # Nothing was changed by hand: the copies follow the work the tools and the import made.
    journey.wait_for(lambda: len(copies()) == 3, "a recovery copy of each unsaved project")
    j.kill_and_restart()

    # One question for each copy (a box titled as the program, the main window behind it
    # titled so too until a project opens); Return restores the project.
    def question():
        for window in j.windows("^MrlCAD$"):
            if window == j.active() and j.geometry(window)[2] < 1000:
                return window
        return None
    settle = float(os.environ.get("MRL_JOURNEY_SETTLE", "60"))
    for asked in range(1, 4):
        box = journey.wait_for(question, "question %d" % asked, limit=settle)
        journey.time.sleep(0.2)
        j.key("Return")
        j.expect(lambda: len(documents(j)), asked, "the project of question %d restored" % asked)
        journey.wait_for(lambda: box not in j.windows("^MrlCAD$"), "question %d answered" % asked)
    j.check(not j.modal(), "no question after the three")
    # The restored project in front shows its page in a window of a size to work in.
    x, y, w, h = j.view_region()
    j.check(w > 400 and h > 300, "the restored project's view %dx%d" % (w, h))
    after = unsaved(j)
    j.check(after == before, "the restored projects hold %r, not %r" % (after, before))
    # Each restored project writes its copy again, under its own name: three copies stay.
    restored = {path: os.stat(path).st_mtime_ns for path in copies()}
    j.check(len(restored) == 3, "the copies kept until the projects are saved: %r" % restored)
    journey.wait_for(lambda: all(os.path.exists(p) and os.stat(p).st_mtime_ns != t
                                 for p, t in restored.items()),
                     "each restored project's copy written again")
    j.check(copies() == sorted(restored), "a copy for each project: %r" % copies())


journey.run(steps, first_start=True)
