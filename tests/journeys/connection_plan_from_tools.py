#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings; Tools > Graphical connection plan
starts pirrow, whose window offers a new plan; Create (Return) builds it with the settings it
ships (the library's terminal symbol and title block): pages of function 14 end the project
with the components, the strip's terminals and their wires, every symbol inside the drawing
area the program gives its page, each page with the shipped title block, which names the project
and the page by its first component. The first plan page is shown at the end. Exported by File >
Export > PDF, the title page and the plan pages ink nothing outside their frames, show more than
their title blocks and no two of their texts lie over each other, and every page's title block
reads that page's own fields."""

import os

import journey
import pdf_pages

NEW = "^Create new graphical connection plan$"


def steps(j):
    built, drawn = j.plan_from_tools("Graphical connection plan", NEW, "pirrow",
                                     "Graphical connection plan", 14,
                                     "connection_plan_from_tools_new.png")
    for name in ("-K1", "-Q1", "+FIELD-M1"):
        j.check(name in drawn, "%s drawn on the plan: %r" % (name, sorted(drawn)))
    j.check(any(n.startswith("-X1.") for n in drawn), "the strip's terminals: %r" % sorted(drawn))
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
    pdf_pages.check_pages(j, pdf_pages.export(j), [built[0] - 1] + built)


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
