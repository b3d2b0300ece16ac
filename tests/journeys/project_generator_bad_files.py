#!/usr/bin/python3
"""Journey: the project generator from the Tools menu with a first start's settings, on
definition files of the user's own. An empty file, a text file and a definition cut short,
typed into the generator's file box and run by Return, each give a message that names the file
(the syntax error named none), and the run ends with it; so do an XML file of another kind and
one of the right kind the reader refuses (their messages named no file). A definition beside its
own template (a copy of the shipped template under another name) generates its pages from that
template: it was looked for in the program folder alone and said not to exist."""

import os
import shutil

import journey

TITLE = "^Project generator$"  # the window's and its messages' title
PREVIEW = "^Generate new project$"


def generator(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Project generator")
    return j.answer(TITLE)


def run_file(j, window, path):
    """The file typed into the generator's file box, Return: the window that comes next."""
    j.click(*j.widget_centre("CmbInputlist"))
    j.key("ctrl+a")
    j.type(path)
    j.expect(lambda: j.dialog_text("CmbInputlist"), path, "the file in the box")
    j.key("Return")
    return j.wait_new_active(".*", {window, j.main_window}, "what comes after Return on %s" % path)


def steps(j):
    folder = j.path("work", "definitions")
    os.makedirs(folder)
    # Each refused file and how its message names it: in quotes in its sentence, or (the XML
    # routes: another kind of document, and the right kind with a part the reader does not
    # know) on a line of its own at the end.
    quoted = lambda said, path: '"%s"' % path in said
    last_line = lambda said, path: said.rstrip().endswith(path)
    bad = [("empty.csv", "", quoted), ("notes.csv", "A shopping list\nbread, milk\n", quoted),
           ("cut.csv", "Project generator\nKORVANE DATA\nPROJECTDATA\nTITLE;Pumps\nKORV", quoted),
           ("other.xml", "<Other/>", last_line),
           ("wrong.xml", "<SigmaResourceFile><Wrong/></SigmaResourceFile>", last_line)]
    for name, text, names in bad:
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write(text)
        window = generator(j)
        message = run_file(j, window, path)
        said = j.dialog_text("qt_msgbox_label")
        j.screenshot("refused_%s.png" % name, j.geometry(message))
        j.check(names(said, path), "running %s says %r" % (name, said))
        j.key("Return")
        # The run ends with its message.
        j.wait_window_gone(TITLE)
        j.check(j.process.poll() is None, "the program ended on %s" % name)

    # A definition beside its own template.
    shutil.copy(j.program_file("DataTemplate", "MotorFeeder.PRO"),
                os.path.join(folder, "Feeder.PRO"))
    definition = os.path.join(folder, "Pumps.csv")
    with open(definition, "w") as f:
        f.write("TEMPLATE;PAGE\n;;@1;@2;@3;@4;@5\nFeeder;1;-Q7;-K7;-M7;4 kW;Pump\n"
                "Feeder;2;-Q8;-K8;-M8;7.5 kW;Fan\n")
    app = j.obj("/App")
    sample = j.call(app, "IApp", "GetActiveProjectHandle")
    window = generator(j)
    preview = run_file(j, window, definition)
    j.check(preview in j.windows(PREVIEW), "no preview: %r" % j.xdotool("getwindowname", preview))
    j.screenshot("preview.png", j.geometry(preview))
    j.key("Return")
    j.wait_window_gone(PREVIEW)
    j.wait_window_gone(TITLE)
    j.expect(lambda: j.call(app, "IApp", "GetActiveProjectHandle") != sample, True,
             "the generated project the active one")
    j.expect(lambda: len(j.pages()), 2, "two generated pages")
    for page, row in zip(j.pages(), ("7", "8")):
        symbols = j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols")))
        names = {str(j.call(s, "IKvnSymbol", "Get_Name")) for s in symbols}
        j.check({"-Q" + row, "-K" + row, "-M" + row} <= names,
                "the page of row %s holds %r" % (row, sorted(names)))


journey.run(steps, first_start=True)
