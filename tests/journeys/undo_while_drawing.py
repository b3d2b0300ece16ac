#!/usr/bin/python3
"""Journey: an undo while a wire is being drawn takes back what the wire started at. On page 1
of the sample the line tool's key turns drawing on; a click on free paper starts a wire and the
Signal dialog asks about its free start, the focus in its name: typing L1, a click on Signal and
Return place signal L1 there. Ctrl+Z takes the signal back while the wire is still being drawn.
A second click and Esc then end the drawing: the program goes on (it crashed here, ending a wire
whose start the undo had freed), and the page holds what it held before the first click."""

import journey


def answer_signal(j, undo):
    """The Signal dialog, when the click asked it, answered with signal L1: the name typed as it
    appears, Signal clicked (it opens to park the end), Return; back when the click's handler has
    ended."""
    journey.wait_for(lambda: j.windows("^Signal$") or j.undo_steps()[0] > undo,
                     "the click to ask or to draw")
    if j.windows("^Signal$"):
        j.answer("^Signal$")
        j.type("L1")
        x, y, w, h = (int(v) for v in j.system_variable("WidgetRect SignalBtn"))
        j.glide(x + min(w // 2, 8), y + h // 2)
        j.click()
        j.key("Return")
        j.wait_window_gone("^Signal$")
    journey.wait_for(lambda: j.active() == j.main_window, "the drawing active again")
    journey.wait_for(lambda: not j.system_variable("InputHeld"), "the click's handler to end")


def steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Escape")
    j.key("l")
    j.expect(lambda: j.control_text("StatusBarPanel3")[0], "Lines: Draw", "drawing on")
    lines, symbols = sorted(j.lines()), j.symbol_names()
    undo = j.undo_steps()[0]

    j.click(*j.drawing_spot(0.25, 0.7))
    answer_signal(j, undo)
    j.expect(lambda: sorted(j.symbol_names()), sorted(symbols + ["L1"]),
             "signal L1 at the free start")
    j.key("ctrl+z")
    j.expect(lambda: j.undo_steps()[0], undo, "the signal's step undone")
    j.expect(lambda: j.symbol_names(), symbols, "the signal gone again")

    # The second click: a new wire's free start asks again, a wire still held adds its point.
    j.click(*j.drawing_spot(0.5, 0.7))
    journey.wait_for(lambda: j.windows("^Signal$") or not j.system_variable("InputHeld"),
                     "the second click")
    if j.windows("^Signal$"):
        answer_signal(j, j.undo_steps()[0])
    j.key("Escape")
    journey.wait_for(lambda: j.windows("^Signal$") or
                     j.control_text("StatusBarPanel3")[0] == "Lines: Draw", "Esc to end the wire")
    if j.windows("^Signal$"):
        j.answer("^Signal$")
        j.key("Escape")
        j.wait_window_gone("^Signal$")
    j.check(j.process.poll() is None, "the program ended when the wire ended")
    j.expect(lambda: len(j.undo_steps()), 2, "the program answers")
    # Whatever the second click left, undo takes it back: the page is as it was.
    while j.undo_steps()[0] > undo:
        before = j.undo_steps()[0]
        j.key("ctrl+z")
        j.expect(lambda: j.undo_steps()[0], before - 1, "an undo step")
    j.expect(lambda: sorted(j.lines()), lines, "the lines as before")
    j.expect(lambda: j.symbol_names(), symbols, "the symbols as before")


journey.run(steps)
