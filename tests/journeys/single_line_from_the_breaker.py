#!/usr/bin/python3
"""Journey: a first start on the sample; Tools > Single-line diagram, a click on pin 1 of the motor
breaker -Q1 on the main circuit page picks the start, "Create diagram" pressed with the mouse. The
question before the diagram names what is wrong with each component it would draw as the
placeholder; answered Yes, the diagram goes behind the project's pages. The walk leaves -Q1 by the
pin clicked, its supply side: back along L1 to the supply plug -X0, to the control supply's breaker
-F3 and the power supply -G1, on at +24V to the control circuit (-K1, the PLC -A1, -S0, -S1, -S2 and
-F2 at 0 V); the motor branch below -Q1 (-X1, -W1, -M1) is not on that way. The diagram's page holds
its components and lines inside the frame, the feed line at the drawing area's corner inside it.
Exported by File > Export > PDF, each of the diagram's pages, rendered, has its ink inside its
frame, and no text over another."""

import os

import journey
import pdf_pages

TITLE = "^Kelsing$"
# On the way from -Q1:1: back along L1 to the supply plug, to -F3, then at +24V.
ON_THE_WAY = {"-Q1", "-X0", "-F3", "-G1", "-K1", "-A1", "-S0", "-S1", "-S2", "-F2"}
# The motor branch below -Q1.
OFF_THE_WAY = {"-X1", "-W1", "-M1"}
# Those drawn as the placeholder, with their articles: the shipped database gives -G1's and
# -A1's no single-line symbol and has no record of the plug's.
PLACEHOLDERS = {"-G1": "PSU-G1-24V-5A", "-A1": "ARK-A1053", "-X0": "PLG-CEE16-5P"}
# The tool's margins of a first start, in drawing units.
MARGIN = 10000


def library_name(j, symbol):
    kind = j.obj(j.call(symbol, "IKvnSymbol", "Get_LibType"))
    return os.path.basename(str(j.call(kind, "IKvnLibType", "Get_Name"))).upper()


def boxes(j, window):
    return [w for w in j.windows(TITLE) if w != window]


def steps(j):
    before = len(j.pages())
    j.go_to_page("2")
    j.call(j.document(), "IKvnDocument", "ZoomAll")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")

    j.menu_item("alt+t", "Tools", "Single-line diagram")
    window = j.answer(TITLE)
    j.drag_aside(window)
    j.click(*j.screen_point(*j.pin_position("-Q1", "1")))
    j.expect(lambda: j.control_text("EditStartSymbol")[0], "-Q1", "the start picked")
    j.expect(lambda: j.control_text("EditConnectionPoint")[0], "1", "pin 1 picked")

    j.click_control("ButtonMakeDiagram")
    journey.wait_for(lambda: boxes(j, window), "the question about the placeholders")
    question = j.dialog_text("qt_msgbox_label")
    print("the question: %r" % question)
    j.check(question.startswith("There are errors or warnings."), "the question: %r" % question)
    lines = question.splitlines()
    for name, article in PLACEHOLDERS.items():
        said = [line for line in lines if line.startswith(name + " (")]
        j.check(said and ('article "%s"' % article) in said[0] and "component database" in said[0],
                "the question says what is wrong with %s: %r" % (name, question))
    j.screenshot("question.png", j.geometry(j.active_window()))
    j.key("Return")

    # The report after the pages.
    seen = set()

    def ended():
        shown = boxes(j, window)
        for box in shown:
            if len(j.pages()) > before:
                seen.add("report")
            j.xdotool("windowactivate", str(box))
            j.key("Return")
        return not shown and "report" in seen
    journey.wait_for(ended, "the diagram behind the project's pages and the run's report")

    diagram = [k for k in range(before, len(j.pages())) if j.symbols(j.pages()[k])]
    j.check(diagram, "the diagram's pages: %r" % diagram)
    first = j.pages()[diagram[0]]
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", first)
    j.call(j.document(), "IKvnDocument", "ZoomAll")
    j.move(5, 5)
    j.screenshot("diagram.png")
    number = str(j.call(first, "IKvnPage", "Get_PageNumber"))
    j.check(number == "S1", "the diagram's first page is S1: %r" % number)
    names, dummies = set(), set()
    for k in diagram:
        for s in j.symbols(j.pages()[k]):
            name = str(j.call(s, "IKvnSymbol", "Get_Name"))
            names.add(name)
            if library_name(j, s).startswith("SLDDUMMY"):
                dummies.add(name)
    print("drawn: %r, as the placeholder: %r" % (sorted(names), sorted(dummies)))
    j.check(ON_THE_WAY <= names, "the way from -Q1:1 drawn: %r" % sorted(names))
    j.check(not (OFF_THE_WAY & names), "the motor branch not on the way: %r" % sorted(names))
    j.check(dummies == set(PLACEHOLDERS), "the placeholders: %r" % sorted(dummies))

    for k in diagram:
        page = j.pages()[k]
        symbols = j.symbols(page)
        out, frame = j.outside_frame(page, symbols)
        j.check(not out, "page %d: symbols outside the frame %r: %r" % (k, frame, out))
        left, bottom, right, top = frame
        ends = [p for line in j.lines(page) for p in line
                if not (left < p[0] < right and bottom < p[1] < top)]
        j.check(not ends, "page %d: line points outside the frame %r: %r" % (k, frame, ends))
    # The layout in rows: the feed line at the drawing area's corner, the frame less the
    # tool's margins (10 mm), the first row's bus line to its right.
    frame = j.frame_rect(first)
    corner = (frame[0] + MARGIN, frame[3] - MARGIN)
    feeds = [line for line in j.lines(first) if line[0] == corner or line[-1] == corner]
    j.check(feeds and all(p[1] == corner[1] for p in feeds[0]),
            "the feed line from the drawing area's corner %r inside the frame %r: %r" %
            (corner, frame, feeds))
    pdf_pages.check_pages(j, pdf_pages.export(j), range(before, len(j.pages())))
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", first)


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
