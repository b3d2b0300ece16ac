#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings; Tools > Graphical cable plan starts
ostrell for cable plans, whose window offers a new plan; Create (Return) builds it with the
settings it ships, Yes takes it into the project: plan pages of function 12 end the project
with the sample's motor cable -W1 and the symbols at both its ends, every symbol inside the
drawing area the program gives its page; each plan page has its title block, and so has the
title page "cableplan" in front of them, which shows the plan's name. The title blocks name the
project and their page as on a page the user adds: the title page as "cableplan", the plan page
by its cable. The first plan page is shown whole at the end. Exported by File > Export > PDF,
the title page and the plan pages ink nothing outside their frames, show more than their title
blocks and no two of their texts lie over each other, and every page's title block reads that
page's own fields. No two of a plan page's lines cross (the motor's phases go round it nested,
each to its core), and its texts and symbols lie inside its frame."""

import journey
import pdf_pages

NEW = "^Create new graphical cable plan$"


def steps(j):
    built, drawn = j.plan_from_tools("Graphical cable plan", NEW, "ostrell",
                                     "Graphical Cableplan", 12, "cable_plan_from_tools_new.png")
    j.check(any("-W1" in n for n in drawn), "the cable -W1 on the plan: %r" % sorted(drawn))
    j.check(any(n.startswith("-X1") for n in drawn) and any("M1" in n for n in drawn),
            "the cable's ends, the strip and the motor: %r" % sorted(drawn))
    pages = j.pages()
    # Every plan page has its title block, and in front of the plan its title page, named after
    # it, with its title block and its title: no page without content goes in.
    for k in built:
        j.check(j.call(pages[k], "IKvnPage2", "Get_PageHeaders", 0) != "/",
                "plan page %d without its title block" % k)
    title = pages[built[0] - 1]
    j.check(int(j.call(title, "IKvnPage", "Get_PageFunction")) == 13 and
            str(j.call(title, "IKvnPage", "Get_PageNumber")) == "cableplan",
            "the title page in front of the plan")
    j.check(j.call(title, "IKvnPage2", "Get_PageHeaders", 0) != "/",
            "the title page without its title block")
    j.go_to_page("cableplan", key="Prior")
    j.check("cableplan" in j.texts(), "the title page's title: %r" % j.texts())
    j.check_title_block("cableplan")
    j.screenshot("cable_plan_from_tools_title.png")
    # The first plan page shown whole: its plan inside the frame, above the title block.
    j.go_to_page(str(j.call(pages[built[0]], "IKvnPage", "Get_PageNumber")))
    # The page is titled by the cable it draws; its title block says so in the PDF below.
    plan_title = str(j.call(pages[built[0]], "IKvnFigure", "Get_Title"))
    j.check("-W1" in plan_title, "the plan page titled by its cable: %r" % plan_title)
    j.glide(*j.drawing_spot(0.5, 0.5))
    zoom = j.system_variable("CurrentZoom")
    j.key("ctrl+Home")
    journey.wait_for(lambda: j.system_variable("CurrentZoom") != zoom, "the whole page shown")
    # Read as its reader reads it: the title page and the plan pages in the PDF, inside their
    # frames, their texts apart.
    for k in built:
        lines = j.lines(pages[k])
        crossing = [(lines[a], lines[b]) for a, b in pdf_pages.crossings(lines)]
        j.check(not crossing, "plan page %d: lines that cross: %r" % (k, crossing))
        out = pdf_pages.outside_frame(j, pages[k])
        j.check(not out, "plan page %d: texts and symbols outside its frame: %r" % (k, out))
    pdf = pdf_pages.export(j)
    pdf_pages.check_pages(j, pdf, [built[0] - 1] + built)
    # The cable's page as its reader reads it: the cable, the motor with its phases and the
    # strip's terminals.
    words = pdf_pages.page_text(pdf, built[0] + 1).split()
    wanted = ["-W1", "+FIELD-M1", "U1", "V1", "W1", "PE", "-X1.1", "-X1.2", "-X1.3", "-X1.PE"]
    j.check(all(w in words for w in wanted), "the cable's page in the PDF reads %r" % words)


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
