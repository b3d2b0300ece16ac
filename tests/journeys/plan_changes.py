#!/usr/bin/python3
"""Journey: the terminal plan updated with the changed pages only. On a new project three strips
are drawn over the bus (-X100 of 20 terminals, -X101 and -X102 of 18, each on a plan page of its
own), every terminal wired to a contact on either side; ostrell builds their plan of three pages
(both sides shown) and a page with a text follows it. Then terminal -X101.5 is rewired to a new
contact -K999. On the plan's second page ostrell opens in update mode; with the changed pages
only (the second choice) the change list shows every row as it is (a rewire keeps the rows'
names), so the person ticks -X101's row in the list (Space), goes on and updates. The first
plan page is kept as it was; the second shows -K999 in place of the old contact; the third,
rebuilt, is as it was; no page is added or lost, so the page after the plan keeps its place,
number and text. Then four terminals are added to -X101: from the plan's first page, the change
list finds -X101's row changed by itself; the update keeps the first page, generates the plan
from -X101's page on with every terminal once, one page longer, and the page after the plan
moves on by that page with its text. ostrell's output has no warning of timers stopped from another
thread."""

import time

import journey

UPDATE = "^Update terminalplan$"
NEW = "^Create new graphical terminal plan$"
STRIPS = [("-X100", 20), ("-X101", 18), ("-X102", 18)]
REWIRED = ("-X101", 5)
# Terminals added to -X101 later: more than its plan page holds.
GROWN = 4


def ostrell(j):
    return j.program_file("ostrell")


def symbol_file(j, name):
    return j.program_file("Symbols", name)


def settings(j):
    """The plan of both sides of the terminals, with the library's terminal symbol; each strip
    starts a page, its terminals spaced so that 20 fit the page and 22 need another."""
    j.write_settings("Ostrell.ini", "[Ostrell]\r\nTermSymbol=%s\r\nExternal=1\r\nInternal=1\r\n"
                     "NewPageOnTermRow=1\r\nMinTermSpace=10500\r\n" % symbol_file(j, "IEC_X.SYM"))


def name_terminal(j, app, terminal, strip, number):
    """The terminal's designation, and its number as the name of both its connections: the
    plan's rows tell the terminals apart by their connections' names."""
    j.call(app, "IApp", "SetReferenceID", 0, terminal, "", "", strip, str(number))
    for pin in (0, 1):
        j.call(app, "IApp", "SetSymbolConnectionText", 0, terminal, pin, str(number), "", "", "")


def draw_strips(j, app):
    """The strips on page 0; the wire above the terminal to be rewired, with its place."""
    j.call(app, "IApp", "SetElectricalLines", True)
    rewired = None
    for row, (strip, count) in enumerate(STRIPS):
        for k in range(count):
            x, y = 20000 + 15000 * k, 60000 + 80000 * row
            terminal = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_X.SYM"), 0, x, y,
                              0, 0)
            above = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_NO.SYM"), 0, x,
                           y - 30000, 0, 0)
            below = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_NO.SYM"), 0, x,
                           y + 40000, 0, 0)
            name_terminal(j, app, terminal, strip, k + 1)
            for contact, number in ((above, 2 * k + 1), (below, 2 * k + 2)):
                j.call(app, "IApp", "SetReferenceID", 0, contact, "", "",
                       "-K%d" % (100 * row + number), "")
            wire = j.call(app, "IApp", "PlaceLine", 0, 0, x, y - 2500, 0, x, y - 25000, 0)
            j.call(app, "IApp", "PlaceLine", 0, 0, x, y + 2500, 0, x, y + 35000, 0)
            if (strip, k + 1) == REWIRED:
                rewired = (wire, x, y, "-K%d" % (100 * row + 2 * k + 1))
    j.call(app, "IApp", "CreateJoins", 0)
    return rewired


def page_seen(j, page):
    """A page as the person sees it: its number, its symbols' names and its lines and texts."""
    names = sorted(str(j.call(s, "IKvnSymbol", "Get_Name"))
                   for s in j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols"))))
    texts = sorted(str(j.call(t, "IKvnText", "Get_Text"))
                   for t in j.items(j.obj(j.call(page, "IKvnFigure", "Get_Texts"))))
    return (str(j.call(page, "IKvnPage", "Get_PageNumber")), names, len(j.lines(page)), texts)


def plan_pages(j):
    return [k for k, f in enumerate(j.page_functions()) if f == 11]


def strips_on(seen):
    return sorted({n.split(".")[0] for n in seen[1] if n.startswith("-X")})


def steps(j):
    settings(j)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.new_project()
    app = j.obj("/App")
    wire, x, y, old_contact = draw_strips(j, app)

    p = j.spawn([ostrell(j)])
    j.answer(NEW)
    j.key("Return")
    code = j.plan_run_ended(p, "the plan built and ostrell ended")
    j.check(code == 0, "ostrell ended with %d after Create" % code)
    plan = plan_pages(j)
    j.check(len(plan) == 3, "a plan of three pages: %r" % plan)
    seen = [page_seen(j, j.pages()[k]) for k in plan]
    j.check([strips_on(s) for s in seen] == [[s] for s, _ in STRIPS],
            "one strip a page: %r" % [strips_on(s) for s in seen])
    j.check(old_contact in seen[1][1], "the contact %s on the second page" % old_contact)

    # A page after the plan, with a text of its own.
    after = len(j.pages())
    j.call(app, "IApp", "NewPage", after)
    j.check(len(j.pages()) == after + 1, "the page after the plan added")
    j.call(app, "IApp", "PlaceText", "after the plan", after, 20000, 20000, 0, 0)
    before = [page_seen(j, page) for page in j.pages()]

    # -X101.5 rewired: its wire to the contact above goes to a new contact -K999 beside it.
    j.call(app, "IApp", "RemoveLine", 0, wire)
    contact = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_NO.SYM"), 0, x + 7500,
                     y - 30000, 0, 0)
    j.call(app, "IApp", "SetReferenceID", 0, contact, "", "", "-K999", "")
    j.call(app, "IApp", "PlaceLine", 0, 0, x, y - 2500, 0, x, y - 10000, 0)
    j.call(app, "IApp", "PlaceLine", 0, 0, x, y - 10000, 0, x + 7500, y - 10000, 0)
    j.call(app, "IApp", "PlaceLine", 0, 0, x + 7500, y - 10000, 0, x + 7500, y - 25000, 0)
    j.call(app, "IApp", "CreateJoins", 0)
    source = page_seen(j, j.pages()[0])
    j.check("-K999" in source[1], "the new contact on the schematic page")

    # On the plan's second page: changed pages only, the rewired strip's row ticked.
    j.go_to_page(before[plan[1]][0], key="Prior")
    p = j.spawn([ostrell(j)])
    window = j.answer(UPDATE)
    j.key("Down")
    j.key("alt+n")
    wx, wy, ww, wh = j.geometry(window)
    # Into the list below its rows: the list takes the keys; the second row is -X101.
    j.click(wx + ww // 2, wy + wh // 2)
    time.sleep(0.3)
    j.key("Home", "Down", "space")
    time.sleep(0.5)
    j.screenshot("plans_update_changes_ticked.png", (wx, wy, ww, wh))
    j.key("alt+n")
    j.key("alt+u")
    code = j.plan_run_ended(p, "the changed pages updated and ostrell ended")
    j.check(code == 0, "ostrell ended with %d after the update" % code)

    now = [page_seen(j, page) for page in j.pages()]
    j.check(len(now) == len(before), "no page added or lost: %d pages, were %d"
            % (len(now), len(before)))
    j.check(plan_pages(j) == plan, "the plan in its pages: %r, was %r" % (plan_pages(j), plan))
    j.check(now[plan[0]] == before[plan[0]], "the first plan page kept: %r" % (now[plan[0]],))
    changed = now[plan[1]]
    j.check(changed[0] == before[plan[1]][0], "the second page keeps its number: %r" % changed[0])
    j.check("-K999" in changed[1] and old_contact not in changed[1],
            "the second page shows -K999 for %s: %r" % (old_contact, changed[1]))
    j.check(changed[2] == before[plan[1]][2], "as many lines on the second page: %d, were %d"
            % (changed[2], before[plan[1]][2]))
    j.check(now[plan[2]] == before[plan[2]], "the third page rebuilt as it was: %r"
            % (now[plan[2]],))
    for k in range(len(now)):
        if k not in plan:
            j.check(now[k][0] == before[k][0] and (k == 0 or now[k] == before[k]),
                    "page %d as it was: %r, was %r" % (k, now[k], before[k]))
    j.check("after the plan" in now[after][3], "the page after the plan keeps its text")

    # Four terminals more on -X101: the change list finds its row changed by itself; the strip
    # needs another page, so the plan grows by one and the page after it moves on by one.
    for k in range(18, 18 + GROWN):
        x, y = 20000 + 15000 * k, 60000 + 80000
        terminal = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_X.SYM"), 0, x, y, 0, 0)
        name_terminal(j, app, terminal, "-X101", k + 1)
        for side, (at, end) in enumerate(((y - 30000, y - 25000), (y + 40000, y + 35000))):
            contact = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_NO.SYM"), 0, x, at,
                             0, 0)
            j.call(app, "IApp", "SetReferenceID", 0, contact, "", "", "-K%d" % (500 + 2 * k + side),
                   "")
            j.call(app, "IApp", "PlaceLine", 0, 0, x, y + (2500 if side else -2500), 0, x, end, 0)
    j.call(app, "IApp", "CreateJoins", 0)
    before = now
    j.go_to_page(before[plan[0]][0], key="Prior")
    p = j.spawn([ostrell(j)])
    window = j.answer(UPDATE)
    j.key("Down")
    j.key("alt+n")
    time.sleep(0.5)
    j.screenshot("plans_update_changes_added.png", j.geometry(window))
    j.key("alt+n")
    j.key("alt+u")
    code = j.plan_run_ended(p, "the grown strip updated and ostrell ended")
    j.check(code == 0, "ostrell ended with %d after the update" % code)
    now = [page_seen(j, page) for page in j.pages()]
    grown = plan_pages(j)
    added = len(grown) - len(plan)
    shown = sorted(n for k in grown for n in now[k][1] if n.startswith("-X"))
    wanted = sorted("%s.%d" % (strip, k + 1) for strip, count in STRIPS
                    for k in range(count + (GROWN if strip == "-X101" else 0)))
    j.check(shown == wanted, "every terminal once in the plan: %r" % shown)
    j.check(grown[:len(plan)] == plan and added > 0
            and grown == list(range(plan[0], plan[0] + len(grown))),
            "the plan grown in its place: %r, was %r" % (grown, plan))
    j.check(len(now) == len(before) + added, "%d pages more: %d, were %d"
            % (added, len(now), len(before)))
    j.check(now[plan[0]] == before[plan[0]], "the first plan page kept: %r" % (now[plan[0]],))
    j.check([strips_on(now[k]) for k in grown][-1] == ["-X102"],
            "-X102 on the last plan page: %r" % [strips_on(now[k]) for k in grown])
    j.check(now[after + added][1:] == before[after][1:],
            "the page after the plan moved on by %d as it was: %r, was %r"
            % (added, now[after + added], before[after]))
    # The runs' connections went on their own threads: Qt has nothing to say of their timers.
    with open(j.path("ostrell.log"), "rb") as f:
        said = f.read().decode(errors="replace")
    j.check("Timers cannot be stopped" not in said, "ostrell's output: %r" % said[-600:])
    for k in range(1, plan[0]):
        j.check(now[k] == before[k], "page %d before the plan as it was" % k)


journey.run(steps, first_start=True)
