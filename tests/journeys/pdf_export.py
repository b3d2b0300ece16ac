#!/usr/bin/python3
"""Journey: File > Export > PDF by the keys of the menu opens the PDF export dialog on the
project's own name; a file name typed over it and OK write the PDF. pdftotext finds every
designation and text of each page on that page, each whole; pdffonts names the standard font of the
text layer; qpdf --check finds nothing wrong; the outline holds the pages and the page its
reference links; every page's title block reads that page's own fields. The same project
exported by a command file (FILESAVEAS .PDF) gives the same texts. A new project's PDF,
proposed in the documents folder that is not there yet, is written there."""

import json
import os
import subprocess

import journey
import pdf_pages


def tool(*argv):
    run = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return run.returncode, run.stdout


def page_contents(j):
    """Per page of the project (numbered from 1 in file order): its designations and texts as
    the object model holds them."""
    contents = []
    for page in j.pages():
        symbols = j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols")))
        names = {str(j.call(s, "IKvnSymbol", "Get_Name")) for s in symbols}
        texts = j.items(j.obj(j.call(page, "IKvnFigure", "Get_Texts")))
        words = {" ".join(str(j.call(t, "IKvnText", "Get_Text")).split()) for t in texts}
        contents.append(sorted(n for n in names | words if n.strip()))
    j.release_objects()
    return contents


def pdf_objects(path):
    _, out = tool("qpdf", "--json=2", "--json-key=qpdf", path)
    objects = json.loads(out)["qpdf"][1]
    found = [o.get("value", o.get("stream", {}).get("dict", {})) for o in objects.values()]
    return [o for o in found if isinstance(o, dict)]


def check_pdf(j, path, contents):
    found = []
    for number, wanted in enumerate(contents, 1):
        text = pdf_pages.page_text(path, number)
        for item in wanted:
            # A designation shows without the plant and location its page states.
            tag = item[item.find("-"):] if item[:1] in "=+" and "-" in item else item
            j.check(tag in text, "%r is not found on page %d of %s: %r" %
                    (tag, number, path, text))
        found.append(text)
    j.check(sum(map(len, contents)) > 20, "designations and texts to look for: %r" % contents)
    code, fonts = tool("pdffonts", path)
    j.check(code == 0 and "Helvetica" in fonts, "pdffonts lists the font: %s" % fonts)
    code, check = tool("qpdf", "--check", path)
    j.check(code == 0 and "No syntax or stream encoding errors" in check,
            "qpdf --check: %s" % check)
    objects = pdf_objects(path)
    titles = sorted(o["/Title"][2:] for o in objects if "/Title" in o and "/Parent" in o)
    pages = sorted("%s: %s" % (j.call(p, "IKvnPage", "Get_PageNumber"),
                               j.call(p, "IKvnFigure", "Get_Title")) for p in j.pages())
    j.check(titles and set(titles) <= set(pages),
            "the outline %r names pages of the project %r" % (titles, pages))
    links = [o for o in objects if o.get("/Subtype") == "/Link"]
    j.check(links, "the PDF has its reference links")
    pdf_pages.check_title_blocks(j, path)
    return found


def steps(j):
    contents = page_contents(j)
    target = j.path("work", "Typed Name.pdf")
    pdf_pages.export(j, target, proposed="motorstarter.pdf")
    by_menu = check_pdf(j, target, contents)

    # A command file makes the same PDF beside the project.
    beside = pdf_pages.export_by_command_file(j)
    j.check(check_pdf(j, beside, contents) == by_menu, "the same texts from the command file")

    # A new project's PDF is proposed in the home's documents folder, which is not made yet.
    j.new_project()
    documents = j.path("home", "Documents")
    j.check(not os.path.exists(documents), "no documents folder before the export")
    proposed = pdf_pages.export(j)
    j.check(os.path.dirname(proposed) == documents, "proposed in %s: %r" % (documents, proposed))


journey.run(steps, settings=pdf_pages.SETTINGS)
