#!/usr/bin/python3
"""Journey: a seeded random session of copies on one page of the sample and pastes on another,
from many states: a tool's key before, a turn of a symbol taken back, a copy by the symbol tool's
click (its copy then hangs at the cursor) or by an area, the other page by its tab or by Page
Down. After each Ctrl+V nothing is placed on any page until a click; Esc then drops what hangs,
and Ctrl+Z takes back whatever a round recorded.

Arguments after the harness's three: SEED ROUNDS (default 7 and 8); each round is logged to
session.log in the test's folder."""

import random
import sys
import time

import journey

TOOLS = ["l", "s", "t", "r", "m"]


def counts(j):
    return (sum(len(j.symbols(p)) for p in j.pages()),
            sum(len(j.lines(p)) for p in j.pages()))


def settle(j):
    journey.wait_for(lambda: j.modal() or not j.system_variable("InputHeld"), "the program done")
    for _ in range(3):
        if not j.modal():
            return
        j.key("Escape")
        journey.wait_for(lambda: not j.system_variable("InputHeld"), "the dialog answered")


def pages_with_symbols(j):
    return [str(j.call(p, "IKvnPage", "Get_PageNumber")) for p in j.pages() if j.symbols(p)]


def click_symbol(j, r):
    """A symbol of the page chosen by the symbol tool's click."""
    symbol = r.choice(j.symbols())
    j.release_objects()
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("s")
    j.click(*j.symbol_centre(symbol))
    settle(j)


def turn_undone(j, r):
    click_symbol(j, r)
    j.key("space")
    settle(j)
    j.key("ctrl+z")
    settle(j)


def copy_by_click(j, r):
    click_symbol(j, r)
    j.key("ctrl+c")
    settle(j)


def copy_by_area(j, r):
    left, top, bottom, right = (int(v) for v in j.system_variable("CurrentZoom"))
    fx0, fy0 = r.uniform(0.1, 0.5), r.uniform(0.1, 0.5)
    fx1, fy1 = fx0 + r.uniform(0.2, 0.4), fy0 + r.uniform(0.2, 0.4)
    j.select_area(int(left + (right - left) * fx0), int(top + (bottom - top) * fy1),
                  int(left + (right - left) * fx1), int(top + (bottom - top) * fy0))
    settle(j)
    j.key("ctrl+c")
    settle(j)


def numbers(j):
    return [str(j.call(p, "IKvnPage", "Get_PageNumber")) for p in j.pages()]


def page_by_keys(j, target):
    """Page Down or Page Up towards the page (Page Down past the last page makes a new one)."""
    pages = numbers(j)
    j.go_to_page(target, key="Next" if pages.index(target) > pages.index(j.page_number())
                 else "Prior")


def other_page(j, r, source):
    pages = numbers(j)
    target = r.choice([n for n in pages if n != source])
    if r.random() < 0.6:
        x, y, w, h = j.control_rect("PageTabs -1 %d" % pages.index(target))
        j.click(x + w // 2, y + h // 2)
    else:
        page_by_keys(j, target)
    j.expect(j.page_number, target, "the page %s" % target)
    settle(j)


def steps(j):
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 8
    with open(j.path("session.log"), "w") as log:
        for n in range(rounds):
            r = random.Random("%d:%d" % (seed, n))
            source = r.choice(pages_with_symbols(j))
            page_by_keys(j, source)
            start_undo = j.undo_steps()[0]
            plan = []
            if r.random() < 0.5:
                plan.append("tool " + r.choice(TOOLS))
            if r.random() < 0.5:
                plan.append("turn undone")
            plan.append(r.choice(["copy by click", "copy by area"]))
            if r.random() < 0.5:
                plan.append("tool after " + r.choice(TOOLS))
            log.write("%d:%d page %s: %s\n" % (seed, n, source, ", ".join(plan)))
            log.flush()
            j.glide(*j.drawing_spot(0.5, 0.5))
            for step in plan:
                if step.startswith("tool"):
                    j.key(step.split()[-1])
                    settle(j)
                elif step == "turn undone":
                    turn_undone(j, r)
                else:
                    (copy_by_click if step == "copy by click" else copy_by_area)(j, r)
                    before = counts(j)
                    other_page(j, r, source)
            j.glide(*j.drawing_spot(r.uniform(0.3, 0.7), r.uniform(0.3, 0.7)))
            j.key("ctrl+v")
            settle(j)
            time.sleep(journey.GAP_S)
            j.check(counts(j) == before, "round %d (%s): after Ctrl+V the symbols and lines "
                    "are %r, %r before" % (n, ", ".join(plan), counts(j), before))
            j.key("Escape")
            j.key("Escape")
            settle(j)
            while j.undo_steps()[0] > start_undo:
                j.key("ctrl+z")
                settle(j)


journey.run(steps)
