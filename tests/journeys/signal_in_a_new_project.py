#!/usr/bin/python3
"""Journey: a signal in a project of the user's own. File > New, its Options taken as offered;
the line tool draws a wire from a free point (the Signal dialog there parks the start) to a
second one, and a right click ends it there: the Signal dialog offers the program's signal
symbols as the sample lists them, "+24V" typed, Signal chosen (Alt+S), OK. The signal stands at
the wire's end with its pin on it, the design check counts the end joined and the page exported
as PDF shows "+24V". A lamp from the library on each end of the wire then gives the net a link
between components: the connection list written to a file names the signal on it."""

import csv
import os

import journey
import pdf_pages

SIGNAL = "^Signal$"



def connection_list(j):
    """Lists > Conn list to file... with every field as separated text: its rows."""
    title = "^[Nn]et list$"
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+l", "Lists", "Conn list to file...")
    j.answer(title)
    j.click_control("IncAllBtn")
    j.click_control("FormatGrp0")
    j.click_control("ListFileBox")
    j.key("ctrl+a")
    target = j.path("work", "connections.csv")
    j.type(target)
    j.click_control("OKBtn")
    journey.wait_for(lambda: not j.windows(title), "the dialog to close")
    journey.wait_for(lambda: os.path.exists(target), "the connection list written")
    with open(target, newline="", encoding="cp1252") as f:
        return list(csv.reader(f.read().splitlines()))


def steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+f", "File", "New")
    j.answer("^Options$")
    j.key("Return")
    j.wait_window_gone("^Options$")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_IsNewFile")), True,
             "File > New: the new project the active one")
    j.expect(lambda: len(j.symbols()), 0, "an empty page")

    j.glide(*j.drawing_spot(0.4, 0.5))
    j.key("Escape")
    j.key("l")
    j.expect(lambda: j.control_text("StatusBarPanel3")[0], "Lines: Draw", "the line tool draws")
    start = j.drawing_spot(0.4, 0.5)
    j.click(*start)
    # A wire begun in free space asks for a signal there too: Return parks the start.
    j.answer(SIGNAL)
    j.key("Return")
    j.wait_window_gone(SIGNAL)
    end = (start[0] + 160, start[1])
    j.glide(*end)
    j.click(*end)
    undo = j.undo_steps()[0]
    j.click(*end, button=3)
    j.answer(SIGNAL)
    # The box shows its choice: the first of the program's signal symbols.
    j.expect(lambda: j.dialog_text("SymbolNameBox"), "IEC_POT",
             "the dialog offers the program's signal symbols")
    j.type("+24V")
    j.key("alt+s")
    j.key("Return")
    j.wait_window_gone(SIGNAL)
    journey.wait_for(lambda: j.shown("StdPopupMenu"), "the context menu of the right click")
    j.key("Escape")
    journey.wait_for(lambda: not j.shown("StdPopupMenu"), "the context menu closed")
    journey.wait_for(lambda: not j.system_variable("InputHeld"), "the click's handler to end")

    symbols = j.symbols()
    names = [str(j.call(s, "IKvnSymbol", "Get_Name")) for s in symbols]
    j.check(names == ["+24V"], "the symbols placed: %r" % names)
    kind = j.obj(j.call(symbols[0], "IKvnSymbol", "Get_LibType"))
    library = os.path.basename(str(j.call(kind, "IKvnLibType", "Get_Name"))).upper()
    j.check(library == "IEC_POT.SYM", "the signal's symbol: %r" % library)
    wires = j.lines()
    j.check(len(wires) == 1, "one wire: %r" % wires)
    pin = next(tuple(int(v) for v in j.call(c, "IKvnStatusPoint", "GetXYZ"))[:2]
               for c in j.items(j.obj(j.call(symbols[0], "IKvnSymbol", "Get_Connections"))))
    j.check(pin == wires[0][-1], "the signal's pin is at %r, the wire ends at %r" %
            (pin, wires[0][-1]))
    j.expect(lambda: j.undo_steps()[0], undo + 1, "the wire and its signal: one undo step")

    # The design check counts the signal's end joined (the parked start stays open).
    x_mm, y_mm = (v / 1000 for v in wires[0][-1])
    open_end = "a wire ends unconnected at x=%.2fmm y=%.2fmm." % (x_mm, y_mm)
    j.key("Escape")
    j.key("s")
    found = j.design_check_lines()
    j.check(not [line for line in found if line.endswith(open_end)],
            "the design check: %r" % found)
    j.key("Escape")

    pdf = pdf_pages.export(j, j.path("work", "signal.pdf"))
    j.check(pdf_pages.page_count(pdf) == 1, "one page in %s" % pdf)
    text = pdf_pages.page_text(pdf, 1)
    j.check("+24V" in text.split(), "the PDF page shows +24V: %r" % text)
    pairs = pdf_pages.overlapping(pdf_pages.shown_texts(j, j.page()))
    j.check(not pairs, "texts over one another: %r" % pairs)

    # A connection list lists the links between components: a lamp from the library with its
    # upper pin X1 (5 mm above its origin) on each end of the wire, one on the parked start and
    # one on the signal's pin, makes the net one. Its row names the net's signal.
    for end in (wires[0][0], wires[0][-1]):
        j.place_from_browser("IEC_LAMP", (end[0], end[1] - 5000))
    rows = connection_list(j)
    # The signal column gives the net's name with the link's after the variant mark.
    j.check(any(row.count("X1") == 2 and row[0].split(":")[0] == "+24V" for row in rows),
            "the connection list names +24V between the lamps: %r" % rows)

journey.run(steps, settings=pdf_pages.SETTINGS)
