#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings; Tools > Graphical cable plan starts
ostrell for cable plans, whose window offers a new plan; Create (Return) builds it with the
settings it ships, Yes takes it into the project: plan pages of function 12 end the project
with the sample's motor cable -W1 and the symbols at both its ends, every symbol inside the
drawing area the program gives its page. The first plan page is shown at the end."""

import journey

NEW = "^Create new graphical cable plan$"


def steps(j):
    built, drawn = j.plan_from_tools("Graphical cable plan", NEW, "ostrell",
                                     "Graphical Cableplan", 12, "cable_plan_from_tools_new.png")
    j.check(any("-W1" in n for n in drawn), "the cable -W1 on the plan: %r" % sorted(drawn))
    j.check(any(n.startswith("-X1") for n in drawn) and any("M1" in n for n in drawn),
            "the cable's ends, the strip and the motor: %r" % sorted(drawn))
    first = j.pages()[built[0]]
    j.go_to_page(str(j.call(first, "IKvnPage", "Get_PageNumber")))


journey.run(steps)
