#!/usr/bin/python3
"""Journey: a wire drawn from -Q1:1 of the sample to a free point and ended there by a right
click, which opens the Signal dialog; the name L1 typed, Signal chosen (Alt+S), OK: a new signal
L1 stands at the wire's end with its pin on it, as one more undo step, and the design check
counts the end joined. The right click then opens the context menu, as a right click does; Esc
closes it."""

import journey


def shape(j, symbol):
    return str(j.call(symbol, "IKvnSymbol", "Get_Name")), j.symbol_rect(symbol)



def steps(j):
    number = j.page_holding(["-Q1"])
    j.check(number is not None, "no page of the sample holds -Q1")
    j.go_to_page(number)
    j.glide(*j.drawing_spot(0.6, 0.6))
    j.key("Escape")
    j.key("l")
    j.expect(lambda: j.control_text("StatusBarPanel3")[0], "Lines: Draw", "the line tool draws")
    symbols = {shape(j, s) for s in j.symbols()}
    lines = j.lines()
    start = j.pin_position("-Q1", "1")
    j.click(*j.screen_point(*start))
    # A free point level with the pin, a hand's width to the left of the page's symbols.
    x, y = j.screen_point(*start)
    end_at = (x - 120, y)
    j.click(*end_at)
    undo = j.undo_steps()[0]
    j.click(button=3)
    j.answer("^Signal$")
    j.type("L1")
    j.key("alt+s")
    j.key("Return")
    j.wait_window_gone("^Signal$")
    journey.wait_for(lambda: j.shown("StdPopupMenu"), "the context menu of the right click")
    j.key("Escape")
    journey.wait_for(lambda: not j.shown("StdPopupMenu"), "the context menu closed")
    journey.wait_for(lambda: not j.system_variable("InputHeld"), "the click's handler to end")

    # The rail L1 is a signal of that name already: the new one is told apart by its box.
    added = [s for s in j.symbols() if shape(j, s) not in symbols]
    names = [str(j.call(s, "IKvnSymbol", "Get_Name")) for s in added]
    j.check(names == ["L1"], "the symbols added: %r" % names)
    wire = [line for line in j.lines() if line not in lines]
    j.check(len(wire) == 1 and wire[0][0] == start,
            "the wire from -Q1:1 is %r" % wire)
    pin = next(tuple(int(v) for v in j.call(c, "IKvnStatusPoint", "GetXYZ"))[:2]
               for c in j.items(j.obj(j.call(added[0], "IKvnSymbol", "Get_Connections"))))
    j.check(pin == wire[0][-1], "the new L1's pin is at %r, the wire ends at %r" %
            (pin, wire[0][-1]))
    j.expect(lambda: j.undo_steps()[0], undo + 1, "the wire and its signal: one undo step")
    # The design check counts the wire's end as joined.
    x_mm, y_mm = (v / 1000 for v in wire[0][-1])
    open_end = "a wire ends unconnected at x=%.2fmm y=%.2fmm." % (x_mm, y_mm)
    found = [line for line in j.design_check_lines() if line.endswith(open_end)]
    j.check(not found, "the design check: %r" % found)


journey.run(steps)
