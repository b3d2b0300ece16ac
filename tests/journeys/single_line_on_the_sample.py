#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings, nothing set up by hand: the shipped
component database is the program's from the start (its field map names the single-line
symbol field) and the tool's shipped settings name the page's title block as the diagram's page
header. Tools > Single-line diagram opens the tool; its window is dragged aside, a click on the
potential +24V of the main circuit page picks the start ("No end symbol" is the shipped
setting). "Create diagram" pressed with the mouse, the question about the placeholders answered
Yes (it lists them), the diagram goes behind the project's pages: the sample's breakers, contactor,
overload relay and push buttons drawn with their single-line symbols from the database, the
placeholder only for what the database gives none, every symbol inside the page's frame beside
its title block, and the potentials' names on the phase markers add no location to the
project. The divider page in front carries the diagram's sheet and title block and names the
chapter across its middle; the title blocks name the project and their page's title (the
diagram's page "Cabinet", the word once), and the window is back in the command it had before
the tool. Exported by File > Export > PDF, each of the diagram's pages, rendered, has its ink
inside its frame and more than its title block, and no text over another, and every page's title
block reads that page's own fields. The diagram page is shown at the end."""

import os

import dbus

import journey
import pdf_pages

TITLE = "^Kelsing$"
# Those the shipped database gives no single-line symbol: the start potential, the power supply,
# the supply plug, the PLC and the lamps.
WITHOUT = {"+24V", "-G1", "-X0", "-A1", "-P1", "-P2", "-P3"}


def symbol_at(j, x, y):
    """The current page's symbol whose box holds the drawing point."""
    for s in j.symbols():
        left, top, right, bottom = j.symbol_rect(s)
        if min(left, right) <= x <= max(left, right) and min(top, bottom) <= y <= max(top, bottom):
            return s
    raise journey.JourneyFailure("no symbol at %d, %d" % (x, y))


def location_count(j):
    designations = j.obj(j.call(j.drawing(), "IKvnDrawing", "Get_ReferenceDesignations"))
    return int(j.call(designations, "IKvnReferenceDesignations", "Get_LocationCount"))


def draw_command(j):
    result, handled = j.call(j.document(), "IKvnBase", "ExecuteByName", "GetDrawCommand",
                             dbus.Int32(0, variant_level=1))
    j.check(bool(handled), "the window names its command")
    return int(result)


def library_name(j, symbol):
    kind = j.obj(j.call(symbol, "IKvnSymbol", "Get_LibType"))
    return os.path.basename(str(j.call(kind, "IKvnLibType", "Get_Name"))).upper()


def run_ended(j, window, before, seen):
    """The run's boxes (the question, then its report after the pages) answered by their default
    button; true once the report came after the diagram's pages and no box is left."""
    boxes = [w for w in j.windows(TITLE) if w != window]
    for box in boxes:
        if len(j.pages()) > before:
            seen.add("report")
        j.xdotool("windowactivate", str(box))
        j.key("Return")
    return not boxes and "report" in seen


def steps(j):
    locations = location_count(j)
    before = len(j.pages())
    j.go_to_page("2")
    j.call(j.document(), "IKvnDocument", "ZoomAll")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.key("KP_Subtract")
    start = symbol_at(j, 260000, 160000)
    j.check(str(j.call(start, "IKvnSymbol", "Get_Name")) == "+24V", "the potential +24V")

    command = draw_command(j)
    j.menu_item("alt+t", "Tools", "Single-line diagram")
    window = j.answer(TITLE)
    j.drag_aside(window)
    j.click(*j.symbol_centre(start))
    j.expect(lambda: j.control_text("EditStartSymbol")[0], "+24V", "the start picked")
    j.click_control("PageControl1", dx=8, dy=8)
    j.key("ctrl+Tab")
    # The shipped settings name the page's title block as the primary header.
    j.expect(lambda: j.control_text("CmbPageheader1")[0].upper(), "TITLE_A3.SYM",
             "the title block as the primary header")
    j.screenshot("pages_tab.png", j.geometry(window))

    j.click_control("ButtonMakeDiagram")
    seen = set()
    journey.wait_for(lambda: run_ended(j, window, before, seen),
                     "the diagram behind the project's pages and the run's report")
    # The tool picked with the symbol command; gone, it leaves the window the command it found.
    j.expect(lambda: draw_command(j), command, "the window's command handed back")
    j.check(location_count(j) == locations,
            "the phase markers added no location: %d, before %d" % (location_count(j), locations))
    # The chapter's divider opens the diagram on the diagram's own sheet, its title in the title
    # block.
    functions = j.page_functions()
    j.check(functions[before] == 13, "the divider page first: %r" % functions)
    divider = str(j.call(j.obj("/App"), "IApp", "GetHeaderFileName", before))
    j.check(divider.upper().startswith("TITLE_A3"), "the divider's title block: %r" % divider)
    j.check(j.frame_rect(j.pages()[before]) == j.frame_rect(j.pages()[before + 1]),
            "the divider's frame is the diagram's")
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", j.pages()[before])
    j.call(j.document(), "IKvnDocument", "ZoomAll")
    j.screenshot("divider.png")
    drawn, dummies, outside = [], [], []
    for k in range(before, len(j.pages())):
        page = j.pages()[k]
        symbols = j.symbols(page)
        if not symbols:
            continue
        header = str(j.call(j.obj("/App"), "IApp", "GetHeaderFileName", k))
        # The sample holds that title block already: the copied pages keep its name.
        j.check(os.path.basename(header).upper() == "TITLE_A3.SYM",
                "page %d's title block: %r" % (k, header))
        out, box = j.outside_page_area(k, symbols)
        outside += out
        out, frame = j.outside_frame(page, symbols)
        outside += [(name, rect, frame) for name, rect in out]
        for s in symbols:
            name, kind = str(j.call(s, "IKvnSymbol", "Get_Name")), library_name(j, s)
            if kind.startswith("SLDDUMMY"):
                dummies.append(name)
            elif kind.startswith("SLD_"):
                drawn.append((name, kind))
    j.check(not outside, "every diagram symbol inside its page's area and frame: %r" % outside)
    kinds = {name: kind for name, kind in drawn}
    for name, kind in (("-Q1", "SLD_QF.SYM"), ("-F3", "SLD_QF.SYM"), ("-K1", "SLD_CONTACTOR.SYM"),
                       ("-F2", "SLD_OVERLOAD.SYM"), ("-S0", "SLD_SWITCH.SYM")):
        j.check(kinds.get(name) == kind, "%s drawn as %s: %r" % (name, kind, drawn))
    j.check(set(dummies) <= WITHOUT, "the placeholder only where the database has no symbol: %r"
            % dummies)

    print("drawn with their single-line symbols: %r; as the placeholder: %r" % (drawn, dummies))

    last = j.pages()[-1]
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", last)
    j.call(j.document(), "IKvnDocument", "ZoomAll")
    # The sample's one cabinet is the walk's root, named "Cabinet": the page says the word once.
    title = str(j.call(last, "IKvnFigure", "Get_Title"))
    j.check(title == "Cabinet", "the diagram page's title: %r" % title)
    # The diagram's pages as the PDF shows them, the diagram page the one shown; every page's
    # title block names the project and its page's title.
    pdf_pages.check_pages(j, pdf_pages.export(j), range(before, len(j.pages())))
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", last)


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
