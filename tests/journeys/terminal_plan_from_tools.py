#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings; Tools > Graphical terminal plan
starts ostrell, whose window offers a new plan; Create (Return) builds it with the settings it
ships, fresh (the library's terminal symbol, the shipped title block named without folder as its
page header), Yes takes it into the project without a question from the program about the title
block's data fields: a title
page (its title block, the plan's name and its page by number and strip) and a plan page of
function 11 end the project, with the strip -X1's four terminals, each
once though the sample's terminal diagram page draws them again, the motor they wire and the
cabinet's breaker and the earth rail's supply plug on the other side, every
symbol inside the page's drawing area beside the title block, which names the project and the
page by its strip. Zoom all shows the whole page
with its title block. The plan page is shown at the end. Exported by File > Export > PDF, the
title page and the plan page ink nothing outside their frames, show more than their title blocks
and no two of their texts lie over each other, and every page's title block reads that page's
own fields. On the plan page no two lines cross, every text and symbol lies inside the frame
and nothing is drawn in colour (the columns' headlines came red, in the text bar's colour)."""

import os

import journey
import pdf_pages

NEW = "^Create new graphical terminal plan$"
TERMINALS = {"-X1.1", "-X1.2", "-X1.3", "-X1.PE"}


def steps(j):
    before = j.page_functions()
    j.check(11 not in before, "no terminal plan in the sample: %r" % before)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Graphical terminal plan")
    window = j.answer(NEW)
    j.screenshot("terminal_plan_from_tools_new.png", j.geometry(window))
    j.key("Return")
    j.plan_from_menu_ended("ostrell", "Graphical Terminal plan",
                           lambda: 11 in j.page_functions(), "the plan built and ostrell gone")

    after = j.page_functions()
    j.check(after[:len(before)] == before, "the project's pages kept: %r" % after)
    j.check(after[len(before):] == [13, 11],
            "a title page and one plan page behind the project: %r" % after[len(before):])
    k = len(before) + 1
    # The plan's title page shows its title block and the plan's name.
    title = j.pages()[k - 1]
    header = str(j.call(j.obj("/App"), "IApp", "GetHeaderFileName", k - 1))
    # The sample holds that title block already: the copied pages keep its name.
    j.check(os.path.basename(header).upper() == "TITLE_A3.SYM",
            "the title page's title block: %r" % header)
    texts = [str(j.call(t, "IKvnText", "Get_Text"))
             for t in j.items(j.obj(j.call(title, "IKvnFigure", "Get_Texts")))]
    name = str(j.call(title, "IKvnFigure", "Get_Title"))
    j.check(name in texts, "the title page names the plan %r: %r" % (name, texts))
    plan = j.pages()[k]
    number = str(j.call(plan, "IKvnPage", "Get_PageNumber"))
    j.check(number in texts and "-X1" in texts,
            "the title page lists the plan page %s by its strip: %r" % (number, texts))
    names = set(j.symbol_names(plan))
    j.check(TERMINALS <= names, "the strip's terminals on the plan page: %r" % sorted(names))
    drawn = sorted(n for n in (str(j.call(s, "IKvnSymbol", "Get_Name")) for s in j.symbols(plan))
                   if n in TERMINALS)
    j.check(drawn == sorted(TERMINALS), "each terminal drawn once: %r" % drawn)
    header = str(j.call(j.obj("/App"), "IApp", "GetHeaderFileName", k))
    j.check(os.path.basename(header).upper() == "TITLE_A3.SYM",
            "the plan page's title block: %r" % header)
    j.check("+FIELD-M1" in names, "the motor the strip wires: %r" % sorted(names))
    j.check(len(j.lines(plan)) > 0, "the wires drawn on the plan page")
    # Both sides of the strip: the cabinet's breaker and the earth rail's supply plug beside the
    # field's motor.
    j.check({"-F2", "-X0"} <= names, "the cabinet side of the strip: %r" % sorted(names))
    j.go_to_page(number)
    # The page is titled by its strip; its title block says so in the PDF below.
    plan_title = str(j.call(plan, "IKvnFigure", "Get_Title"))
    j.check(plan_title == "-X1", "the plan page titled by its strip: %r" % plan_title)
    out, box = j.outside_page_area(k, j.symbols(plan))
    j.check(not out, "every symbol inside the page's area %r: %r" % (box, out))
    # The columns' headlines lie inside the page's frame, not over its margin line.
    left, bottom, right, top = j.frame_rect(plan)
    heads = {}
    for t in j.items(j.obj(j.call(plan, "IKvnFigure", "Get_Texts"))):
        text = str(j.call(t, "IKvnText", "Get_Text"))
        if text in ("External", "Internal"):
            heads[text] = tuple(int(v) for v in j.call(t, "IKvnText", "GetTextRect", 1))
    j.check("External" in heads, "the external column's headline on the page: %r" % heads)
    for text, (x1, y1, x2, y2) in heads.items():
        j.check(min(x1, x2) >= left and max(x1, x2) <= right and min(y1, y2) >= bottom
                and max(y1, y2) <= top, "the headline %r %r inside the page's frame %r"
                % (text, (x1, y1, x2, y2), (left, bottom, right, top)))
    # The title block spans the page's width: zoom all shows the page, not a band of the plan.
    j.call(j.document(), "IKvnDocument", "ZoomAll")
    left, top, bottom, right = (int(v) for v in j.system_variable("CurrentZoom"))
    w, h = abs(right - left), abs(top - bottom)
    j.check(w > 250000 and h > 150000, "the whole page in the view: %d x %d" % (w, h))
    # Read as its reader reads it: the title page and the plan page in the PDF, inside their
    # frames, their texts apart.
    lines = j.lines(plan)
    crossing = [(lines[a], lines[b]) for a, b in pdf_pages.crossings(lines)]
    j.check(not crossing, "lines that cross on the plan page: %r" % crossing)
    out = pdf_pages.outside_frame(j, plan)
    j.check(not out, "texts and symbols outside the plan page's frame: %r" % out)
    pdf = pdf_pages.export(j)
    pdf_pages.check_pages(j, pdf, [k - 1, k])
    # The page as its reader reads it: the strip, both sides' symbols and the headlines.
    words = pdf_pages.page_text(pdf, k + 1).split()
    wanted = sorted(TERMINALS) + ["+FIELD-M1", "-F2", "-W1", "External", "Internal"]
    j.check(all(w in words for w in wanted), "the plan page in the PDF reads %r" % words)
    coloured, png = pdf_pages.coloured_ink(pdf, k + 1, j.path("renderings"))
    j.check(not coloured, "the plan page drawn in colour: %d pixels (%s)" % (coloured, png))


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
