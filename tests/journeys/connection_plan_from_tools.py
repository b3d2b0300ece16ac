#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings; Tools > Graphical connection plan
starts pirrow, whose window offers a new plan; Create (Return) builds it with the settings it
ships (the library's terminal symbol and title block): pages of function 14 end the project
with the components, the strip's terminals and their wires, every symbol inside the drawing
area the program gives its page, each page with the shipped title block, which names the project
and the page by its first component. The first plan page is shown at the end. Exported by File >
Export > PDF, the title page and the plan pages ink nothing outside their frames, show more than
their title blocks and no two of their texts lie over each other, and every page's title block
reads that page's own fields. The strip's terminals are named by the strip and their own number once
("-X1.1" .. "-X1.PE", over the bus and in the PDF on the strip's page), and every page's texts
and symbols lie inside its frame, the labels of the plan too."""

import os

import journey
import pdf_pages

NEW = "^Create new graphical connection plan$"
TERMINALS = ["-X1.1", "-X1.2", "-X1.3", "-X1.PE"]


def steps(j):
    built, drawn = j.plan_from_tools("Graphical connection plan", NEW, "pirrow",
                                     "Graphical connection plan", 14,
                                     "connection_plan_from_tools_new.png")
    for name in ("-K1", "-Q1", "+FIELD-M1"):
        j.check(name in drawn, "%s drawn on the plan: %r" % (name, sorted(drawn)))
    # A terminal's name is its strip's and its own number, once.
    terminals = sorted(n for n in drawn if n.startswith("-X1"))
    j.check(terminals == TERMINALS, "the strip's terminals, each named once: %r" % terminals)
    for k in built:
        header = str(j.call(j.obj("/App"), "IApp", "GetHeaderFileName", k))
        j.check(os.path.basename(header).upper() == "TITLE_A3.SYM",
                "plan page %d's title block: %r" % (k, header))
    first = j.pages()[built[0]]
    j.check(len(j.lines(first)) > 0, "the wires drawn on the first plan page")
    j.go_to_page(str(j.call(first, "IKvnPage", "Get_PageNumber")))
    # The page is titled by the component it draws first; its title block says so in the PDF.
    plan_title = str(j.call(first, "IKvnFigure", "Get_Title"))
    j.check(plan_title in drawn, "the plan page titled by a component of it: %r" % plan_title)
    # Read as its reader reads it: the title page and the plan pages in the PDF, inside their
    # frames, their texts apart.
    pdf = pdf_pages.export(j)
    pdf_pages.check_pages(j, pdf, [built[0] - 1] + built)
    for k in built:
        out = pdf_pages.outside_frame(j, j.pages()[k])
        j.check(not out, "plan page %d: texts and symbols outside its frame: %r" % (k, out))
    strip = [k for k in built if any(n in TERMINALS for n in j.symbol_names(j.pages()[k]))]
    j.check(strip, "a plan page with the strip")
    words = pdf_pages.page_text(pdf, strip[0] + 1).split()
    j.check(all(t in words for t in TERMINALS) and not [w for w in words if w.count(".") > 1],
            "the strip's page in the PDF names each terminal once: %r" % words)


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
