#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings; each of the three plans from its
Tools-menu item, Create (Return) with the settings it ships, and the question whether the plan
goes into the project answered No: the plan stays a project of its own, titled by the plan
program ("New graphical terminal plan", "New graphical connection plan", "New graphical cable
plan"), its pages of the plan's function. Exported by File > Export > PDF, every page inks
nothing outside its frame, no two of its texts lie over each other, its title block names the
plan's project and that page, and the block's texts (the project's title among them) keep to
their cells. File > Close, a question to keep the plan answered No, gives the sample back for the
next plan."""

import os

import journey
import pdf_pages

PLANS = [
    # Tools item, its window, its program, the program's windows, page function, project title
    ("Graphical terminal plan", "^Create new graphical terminal plan$", "ostrell",
     "Graphical Terminal plan", 11, "New graphical terminal plan"),
    ("Graphical connection plan", "^Create new graphical connection plan$", "pirrow",
     "Graphical connection plan", 14, "New graphical connection plan"),
    ("Graphical cable plan", "^Create new graphical cable plan$", "ostrell",
     "Graphical Cableplan", 12, "New graphical cable plan"),
]


def project_title(j):
    return str(j.call(j.drawing(), "IKvnDrawing", "Get_Title"))


def steps(j):
    os.makedirs(j.path("home", "Documents"), exist_ok=True)
    sample = project_title(j)
    for item, window, program, windows, function, title in PLANS:
        j.glide(*j.drawing_spot(0.5, 0.5))
        j.click()
        j.key("Escape")
        j.menu_item("alt+t", "Tools", item)
        j.answer(window)
        j.key("Return")
        j.plan_from_menu_ended(program, windows, lambda: project_title(j) == title,
                               "the %s built as a project of its own" % item, key="alt+n")
        functions = j.page_functions()
        j.check(functions and set(functions) == {function},
                "the %s's pages, no title page: %r" % (item, functions))
        pdf = pdf_pages.export(j, j.path("work", "%s.pdf" % title))
        pdf_pages.check_pages(j, pdf, range(len(functions)))

        j.menu_item("alt+f", "File", "Close")
        journey.wait_for(lambda: j.windows("^MrlCAD$") or project_title(j) == sample,
                         "the question to keep the plan or the sample back")
        if j.windows("^MrlCAD$"):
            j.answer("^MrlCAD$")
            j.key("alt+n")
        j.expect(lambda: project_title(j), sample, "the sample the active project again")


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
