#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings; Tools > Graphical connection plan
starts pirrow, whose window offers a new plan; Create (Return) builds it with the settings it
ships (the library's terminal symbol): pages of function 14 end the project with the
components, the strip's terminals and their wires, every symbol inside the drawing area the
program gives its page. The first plan page is shown at the end."""

import journey

NEW = "^Create new graphical connection plan$"


def steps(j):
    before = j.page_functions()
    j.check(14 not in before, "no connection plan in the sample: %r" % before)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Graphical connection plan")
    window = j.answer(NEW)
    j.screenshot("connection_plan_from_tools_new.png", j.geometry(window))
    j.key("Return")
    j.plan_from_menu_ended("pirrow", "Graphical connection plan",
                           lambda: 14 in j.page_functions(), "the plan built and pirrow gone")

    after = j.page_functions()
    j.check(after[:len(before)] == before, "the project's pages kept: %r" % after)
    built = [k for k, f in enumerate(after) if f == 14]
    j.check(built and built == list(range(built[0], len(after))),
            "one run of plan pages ends the project: %r" % after)
    drawn = []
    for k in built:
        page = j.pages()[k]
        drawn += j.symbol_names(page)
        out, box = j.outside_page_area(k, j.symbols(page))
        j.check(not out, "every symbol of plan page %d inside its area %r: %r" % (k, box, out))
    for name in ("-K1", "-Q1", "+FIELD-M1"):
        j.check(name in drawn, "%s drawn on the plan: %r" % (name, sorted(drawn)))
    j.check(any(n.startswith("-X1.") for n in drawn), "the strip's terminals: %r" % sorted(drawn))
    first = j.pages()[built[0]]
    j.check(len(j.lines(first)) > 0, "the wires drawn on the first plan page")
    j.go_to_page(str(j.call(first, "IKvnPage", "Get_PageNumber")))


journey.run(steps)
