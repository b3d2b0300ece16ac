#!/usr/bin/python3
"""Journey: View > Show objects switched on, then the area tool (its key r) and the pointer moved
over the title block of the sample's circuit page: the field under the pointer is shown, no
message comes and the program's log holds no failed search."""

import re

import journey


def field_spot(j, number):
    """Where the title block's field of that data number shows: a little right of its origin
    (the field's place is the title block's own)."""
    header = j.obj(j.call(j.page(), "IKvnPage2", "Get_PageHeaders", 0))
    hx, hy, _ = (int(v) for v in j.call(header, "IKvnStatusPoint", "GetXYZ"))
    for field in j.items(j.obj(j.call(header, "IKvnSymbol", "Get_Datafields"))):
        if int(j.call(field, "IKvnDatafield", "Get_DataNo")) == number:
            fx, fy, _ = (int(v) for v in j.call(field, "IKvnStatusPoint", "GetXYZ"))
            return j.screen_point(hx + fx + 3000, hy + fy + 1000)
    raise journey.JourneyFailure("the title block has no field %d" % number)


def steps(j):
    j.go_to_page("2")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+v", "View", "Show objects")
    j.key("r")
    x, y = field_spot(j, 23)
    around = (x - 80, y - 30, 160, 60)
    before = j.picture(around)
    j.glide(x, y)
    journey.wait_for(lambda: j.modal() or j.picture(around) != before,
                     "the field under the pointer shown")
    j.check(not j.modal(), "a message came at the pointer's move")
    # More moves, more searches.
    j.glide(*j.drawing_spot(0.3, 0.3))
    j.glide(x, y)
    journey.wait_for(lambda: not j.system_variable("InputHeld"), "the program done")
    j.check(not j.modal(), "a message came at the pointer's moves")
    with open(j.path("program.log"), errors="replace") as f:
        failed = [line for line in f if re.search(r"\(TSearchThread\)", line)]
    j.check(not failed, "the log holds failed searches: %r" % failed[:3])


journey.run(steps)
