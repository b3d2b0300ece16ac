#!/usr/bin/python3
"""Journey: a lamp placed on the terminal-diagram page of the sample, selected by a click, turned by the
drawing's Space key and by Edit > Rotate (a quarter turn each, one undo step each); two Ctrl+Z
turn it back and Ctrl+Shift+Z turns it again. Esc closes the open Edit menu and a second Esc
leaves the menu bar, after which the drawing takes its keys again (Space turns the lamp). Last
90 typed into the symbol bar's angle box and Return turn the lamp to 90 degrees, one undo step."""

import journey


def direction(j, symbol):
    return int(j.call(symbol, "IKvnSymbol", "Get_Direction"))


def place_lamp(j):
    """The lamp from the browser, placed at a spot of the page that holds nothing (no wire to
    join: a symbol with wires attached switches its direction along them instead of turning):
    its object on the bus."""
    before = j.symbol_names()
    j.take_from_browser("IEC_LAMP")
    j.glide(*j.drawing_spot(0.46, 0.60))
    j.click(*j.drawing_spot(0.48, 0.62))
    j.expect(lambda: len(j.symbols()), len(before) + 1, "the lamp placed")
    j.key("Escape")
    # Each reading of the page gives new bus objects: the lamp is the symbol of a new name.
    (name,) = set(j.symbol_names()) - set(before)
    return j.symbol(name)


def steps(j):
    j.go_to_page("4")
    lamp = place_lamp(j)
    start = direction(j, lamp)
    undo = j.undo_steps()[0]

    j.click(*j.symbol_centre(lamp))
    j.key("space")
    j.expect(lambda: direction(j, lamp), (start + 900) % 3600, "Space turns the lamp")
    j.expect(lambda: j.undo_steps()[0], undo + 1, "Space: one undo step")

    # With a symbol selected the Edit menu's enabled items run Undo, Draw, Cut, Copy, Copy
    # identical, Delete, Move, Rotate.
    j.menu("alt+e", 7)
    j.expect(lambda: direction(j, lamp), (start + 1800) % 3600, "Edit > Rotate turns it")
    j.expect(lambda: j.undo_steps()[0], undo + 2, "Edit > Rotate: one undo step")

    j.key("ctrl+z", "ctrl+z")
    j.expect(lambda: direction(j, lamp), start, "two Ctrl+Z turn it back")
    j.expect(j.undo_steps, (undo, 2), "two steps to redo")
    j.key("ctrl+shift+z")
    j.expect(lambda: direction(j, lamp), (start + 900) % 3600, "Ctrl+Shift+Z turns it again")
    j.expect(j.undo_steps, (undo + 1, 1), "one step redone")

    # Undo and redo leave nothing selected: the lamp is chosen again before the menu opens.
    j.click(*j.symbol_centre(lamp))
    menu = j.open_menu("alt+e")
    j.key("Escape")
    journey.wait_for(lambda: not set(j.windows("")) & menu, "Esc to close the Edit menu")
    # The first Esc leaves the menu bar holding the keys (Space would open Edit again).
    j.key("Escape")
    j.key("space")
    j.expect(lambda: direction(j, lamp), (start + 1800) % 3600,
             "after the menu the drawing takes Space again")

    # The symbol bar's angle box: 90 typed over its text and Return turn the selected lamp to
    # 90 degrees, one undo step; the box then shows the lamp's angle.
    steps_before = j.undo_steps()[0]
    # The floating symbol menu lies over the lower part of the tool bars at start: the click
    # goes to the box's upper part.
    x, y, w, h = j.control_rect("SymbolAngBox")
    j.click(x + w // 3, y + h // 4)
    j.key("ctrl+a")
    j.type("90")
    j.expect(lambda: j.control_text("SymbolAngBox")[0], "90", "90 typed into the angle box")
    j.key("Return")
    j.expect(lambda: direction(j, lamp), 900, "90 and Return in the angle box turn the lamp")
    j.expect(lambda: j.undo_steps()[0], steps_before + 1, "the angle box: one undo step")
    j.expect(lambda: j.control_text("SymbolAngBox")[0], "90.0", "the box shows the angle")


journey.run(steps, settings=journey.LIBRARY_SETTINGS)
