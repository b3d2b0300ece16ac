#!/usr/bin/python3
"""Journey: the sample with the component database a first start installs. A feeder is drawn on
a new page of the sample (the signal INPUT, a breaker, two contacts and a consumer under each)
with articles of the database, whose single-line symbol column names their diagram symbols.
The single-line diagram tool, opened from its Tools entry, finds INPUT as its start; its three
tabs are looked at; "Create diagram" pressed with the mouse adds the diagram as the project's
last pages, drawn with the database's single-line symbols. The tabs and a diagram page are kept
as screenshots."""

import os
import sqlite3

import journey

TITLE = "^Kelsing$"


def article_of(j, single_line):
    """An article of the database a first start installed whose single-line symbol is that
    file."""
    with sqlite3.connect(j.path("settings", "Database", "Components.sqlite")) as db:
        row = db.execute("SELECT ARTNO FROM Parts WHERE SLDSYMBOL = ? ORDER BY ARTNO LIMIT 1",
                         (single_line,)).fetchone()
    if not row:
        raise journey.JourneyFailure("the database has no article drawn as " + single_line)
    return row[0]


def pins(j, symbol):
    """The symbol's connection points, the upper one first."""
    points = [tuple(int(v) for v in j.call(p, "IKvnStatusPoint", "GetXYZ"))
              for p in j.items(j.obj(j.call(symbol, "IKvnSymbol", "Get_Connections")))]
    return sorted(points, key=lambda p: -p[1])


def place(j, page, folder, file, x, y, name, article):
    symbol = j.obj(j.call(page, "IKvnPage", "PlaceSymbol", x, y, 0, os.path.join(folder, file)))
    j.call(symbol, "IKvnSymbol", "Set_Name", name)
    if article:
        texts = j.obj(j.call(symbol, "IKvnSymbol", "Get_SymbolTexts"))
        j.call(j.obj(j.call(texts, "IKvnSymbolTexts", "Get_ArticleText")), "IKvnText", "Set_Text",
               article)
    return symbol


def wire(j, page, a, b):
    line = j.obj(j.call(j.obj(j.call(page, "IKvnPage", "Get_Lines")), "IKvnLines", "Add"))
    for point in (a, (b[0], a[1], 0), b):
        j.call(line, "IKvnLine", "AddPoint", *point)
    j.call(line, "IKvnLine", "Set_Electrical", True)


def draw_feeder(j):
    """INPUT -> -Q91 -> -K91, -K92 -> -K93, -K94 on a new last page, which becomes the current."""
    program = os.path.dirname(j.program)
    symbols = os.path.join(program, "Symbols")
    breaker, contactor = article_of(j, "SLD_QF.SYM"), article_of(j, "SLD_CONTACTOR.SYM")
    pages = j.obj(j.call(j.drawing(), "IKvnDrawing", "Get_Pages"))
    page = j.obj(j.call(pages, "IKvnPages", "Add", 0, ""))
    signal = place(j, page, program, "SGSIGNAL.SYM", 100000, 250000, "INPUT", "")
    q91 = place(j, page, symbols, "IEC_FUSE.SYM", 100000, 200000, "-Q91", breaker)
    wire(j, page, pins(j, signal)[0], pins(j, q91)[0])
    for k, x in enumerate((60000, 140000)):
        contact = place(j, page, symbols, "IEC_NO.SYM", x, 140000, "-K9%d" % (k + 1), contactor)
        wire(j, page, pins(j, q91)[-1], pins(j, contact)[0])
        consumer = place(j, page, symbols, "IEC_NO.SYM", x, 80000, "-K9%d" % (k + 3), contactor)
        wire(j, page, pins(j, contact)[-1], pins(j, consumer)[0])
    j.call(page, "IKvnPage", "CreateJoins")
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", page)


def single_line_symbols(j, pages):
    """The file names of the symbols on those pages that are single-line symbols."""
    found = []
    for page in pages:
        for symbol in j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols"))):
            kind = j.obj(j.call(symbol, "IKvnSymbol", "Get_LibType"))
            name = os.path.basename(str(j.call(kind, "IKvnLibType", "Get_Name"))).upper()
            if name.startswith("SLD"):
                found.append(name)
    return found


def steps(j):
    draw_feeder(j)
    before = len(j.pages())
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Single-line diagram")
    window = j.answer(TITLE)
    j.expect(lambda: j.control_text("EditStartSymbol")[0] != "", True,
             "the start signal INPUT preset")
    j.screenshot("selection_tab.png", j.geometry(window))
    # The other two tabs, one after the other, from the tab bar.
    j.click_control("PageControl1", dx=8, dy=8)
    for name in ("pages_tab.png", "adjustments_tab.png"):
        j.key("ctrl+Tab")
        j.screenshot(name, j.geometry(window))

    j.click_control("ButtonMakeDiagram")
    j.expect(lambda: len(j.pages()) > before, True, "the diagram added as the last pages")
    added = j.pages()[before:]
    drawn = single_line_symbols(j, added)
    for wanted in ("SLD_QF.SYM", "SLD_CONTACTOR.SYM"):
        j.check(wanted in drawn, "%s on the diagram pages: %s" % (wanted, drawn))
    j.check(drawn.count("SLD_CONTACTOR.SYM") == 4,
            "each contact once on the diagram: %s" % drawn)
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", added[-1])
    j.call(j.document(), "IKvnDocument", "ZoomAll")
    j.screenshot("diagram_page.png")

    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)


journey.run(steps, settings=journey.LIBRARY_SETTINGS, first_start=True)
