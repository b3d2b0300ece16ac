#!/usr/bin/python3
"""Journey: the terminal plan's symbol test window over the real program. Two symbols of
different sizes are placed on the sample's page 2 (over the bus) where ostrell's windows leave the
page free. ostrell starts with "/TEST"; Options opens the settings window, whose test menu (Ctrl +
Alt + right button on its background) holds "TestDlg": the window "Test" opens with nothing drawn
and stays on top, and the program takes clicks again: a click on each symbol (with the symbol
tool) selects it in the program, and its selection message reaches the window. Closing the window
gives the settings window back; Escape twice ends ostrell with 0. Opened again, the window is up
when the program ends: ostrell ends with it, cleanly and without a crash report, and the program
reports no end message unanswered."""

import os
import time

import journey

NEW = "^Create new graphical terminal plan$"
SETTINGS = "^Settings for terminalplan"
TEST = "^Test$"
DARK = (0, 0, 0)


def ostrell(j):
    return j.program_file("ostrell")


def inside(point, box):
    x, y, w, h = box
    return x <= point[0] < x + w and y <= point[1] < y + h


def drawn(j, window):
    """The box of the black pixels in the middle of the test window's picture (inside its
    frame), None while it is white."""
    x, y, w, h = j.geometry(window)
    return j.find_colour((x + w // 4, y + h // 2 + 4, w // 2, h // 2 - 24), DARK, tolerance=60)


def open_test_window(j, settings):
    """The settings window's test menu (Ctrl + Alt + right button on its background), its third
    entry: "&About", "&Show drawing area", then "TestDlg"."""
    x, y, w, h = j.geometry(settings)
    j.glide(x + 4, y + 4)
    j.xdotool("keydown", "ctrl", "alt")
    try:
        j.click(button=3)
    finally:
        j.xdotool("keyup", "ctrl", "alt")
    time.sleep(0.3)
    j.key("Down", "Down", "Down", "Return")


def steps(j):
    j.write_settings("Ostrell.ini",
                     "[Ostrell]\r\nTermSymbol=%s\r\n" % j.program_file("Symbols", "IEC_X.SYM"))

    # The program on the sample's page 2 with its symbol tool, which selects by a click.
    j.go_to_page("2")
    j.release_objects()
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("s")
    # The whole page in the view (Ctrl+Home): the windows of ostrell leave some of it free.
    zoom = j.system_variable("CurrentZoom")
    j.key("ctrl+Home")
    journey.wait_for(lambda: j.system_variable("CurrentZoom") != zoom, "the whole page shown")

    # Two symbols of different sizes where ostrell's windows leave the page free, at the left
    # edge of the view, on the active layer (1, "Circuit"), where a click finds them.
    app = j.obj("/App")
    left, top, bottom, right = (int(v) for v in j.system_variable("CurrentZoom"))
    candidates = []
    for name, file, fy in (("-K50", "IEC_COIL.SYM", 0.66), ("-X50", "IEC_X.SYM", 0.86)):
        x, y = left + (right - left) * 0.15, top + (bottom - top) * fy
        symbol = j.call(app, "IApp", "PlaceSymbol",
                        j.program_file("Symbols", file), 1, int(x),
                        int(y), 0, 1)
        j.call(app, "IApp", "SetReferenceID", 1, symbol, "", "", name, "")
        placed = j.symbol(name)
        l, t, r, b = j.symbol_rect(placed)
        candidates.append((name, j.symbol_centre(placed), (abs(r - l), abs(t - b))))

    p = j.spawn([ostrell(j), "/TEST"])
    j.answer(NEW)
    j.key("alt+o")
    open_test_window(j, j.answer(SETTINGS))
    test = j.answer(TEST)
    dark = drawn(j, test)
    j.check(dark is None, "nothing drawn before a selection: %r" % (dark,))

    # Two of them that no window of ostrell hides, of different sizes.
    covering = [j.geometry(w) for title in (NEW, SETTINGS, TEST) for w in j.windows(title)]
    chosen = []
    for name, centre, size in candidates:
        if any(inside(centre, box) for box in covering):
            continue
        if all(size != s for _, _, s in chosen):
            chosen.append((name, centre, size))
        if len(chosen) == 2:
            break
    j.check(len(chosen) == 2, "two symbols in sight: %r" % chosen)

    # The person turns to the program: its window to the front, its symbol tool, the clicks.
    j.release_objects()
    j.xdotool("windowactivate", str(j.main_window))
    journey.wait_for(lambda: j.active() == j.main_window, "the program's window active")
    j.glide(*chosen[0][1])
    j.key("s")
    for name, centre, _ in chosen:
        j.glide(*centre)
        j.click()
        j.expect(lambda: j.selected_symbol(), name, "a click on %s selects it" % name)
    j.screenshot("plans_symbol_test.png", j.geometry(test))

    # Closed, the settings window is back; Escape twice ends ostrell.
    j.xdotool("windowactivate", str(test))
    time.sleep(0.3)
    j.key("Escape")
    j.wait_window_gone(TEST)
    j.answer(SETTINGS)
    j.key("Escape")
    j.answer(NEW)
    j.key("Escape")
    journey.wait_for(lambda: p.poll() is not None, "ostrell's end")
    j.check(p.returncode == 0, "ostrell /TEST ended with %d" % p.returncode)

    # Once more, and the program ends while the test window is up: ostrell ends with it, with 0,
    # the leak check on, the end said in its log and no crash report.
    p = j.spawn([ostrell(j), "/TEST"])
    j.answer(NEW)
    j.key("alt+o")
    open_test_window(j, j.answer(SETTINGS))
    j.answer(TEST)
    j.stop_program()
    journey.wait_for(lambda: p.poll() is not None, "ostrell's end with the program's")
    report = j.path("state", "mrlcad", "ostrell.elf")
    text = open(report).read() if os.path.exists(report) else ""
    j.check(text == "", "a crash report at ostrell's end: %r" % text[:300])
    j.check(p.returncode == 0, "ostrell ended with %d with the program" % p.returncode)
    log = open(j.path("ostrell.log"), errors="replace").read()
    j.check("The program has ended: ostrell ends with it" in log,
            "the end not logged: %r" % log[-300:])
    # The first ostrell's windows went with it; the second one's took the end message.
    program_log = open(j.path("program.log"), errors="replace").read()
    j.check("was not answered" not in program_log,
            "an end message reported unanswered: %r" % program_log[-300:])


journey.run(steps, first_start=True)
