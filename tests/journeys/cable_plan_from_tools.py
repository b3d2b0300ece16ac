#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings; Tools > Graphical cable plan starts
ostrell for cable plans, whose window offers a new plan; Create (Return) builds it with the
settings it ships, Yes takes it into the project: plan pages of function 12 end the project
with the sample's motor cable -W1 and the symbols at both its ends, every symbol inside the
drawing area the program gives its page. The first plan page is shown at the end."""

import journey

NEW = "^Create new graphical cable plan$"


def steps(j):
    before = j.page_functions()
    j.check(12 not in before, "no cable plan in the sample: %r" % before)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Graphical cable plan")
    window = j.answer(NEW)
    j.screenshot("cable_plan_from_tools_new.png", j.geometry(window))
    j.key("Return")
    j.plan_from_menu_ended("ostrell", "Graphical Cableplan",
                           lambda: 12 in j.page_functions(), "the plan built and ostrell gone")

    after = j.page_functions()
    j.check(after[:len(before)] == before, "the project's pages kept: %r" % after)
    built = [k for k, f in enumerate(after) if f == 12]
    j.check(built and built == list(range(built[0], len(after))),
            "one run of plan pages ends the project: %r" % after)
    drawn = []
    for k in built:
        page = j.pages()[k]
        drawn += j.symbol_names(page)
        out, box = j.outside_page_area(k, j.symbols(page))
        j.check(not out, "every symbol of plan page %d inside its area %r: %r" % (k, box, out))
    j.check(any("-W1" in n for n in drawn), "the cable -W1 on the plan: %r" % sorted(drawn))
    j.check(any(n.startswith("-X1") for n in drawn) and any("M1" in n for n in drawn),
            "the cable's ends, the strip and the motor: %r" % sorted(drawn))
    first = j.pages()[built[0]]
    j.go_to_page(str(j.call(first, "IKvnPage", "Get_PageNumber")))


journey.run(steps)
