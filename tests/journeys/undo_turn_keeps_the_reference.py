#!/usr/bin/python3
"""Journey: the wired main contacts -K1 of the sample's second page, showing where their coil
stands, chosen with the symbol tool by a click, turned by Space and the turn taken back by
Ctrl+Z: the contacts, their cross-reference text (its words, place and direction) and the name's
place are as before, and the tool bar's angle box reads the direction again."""

import journey


def reference_text(j, symbol):
    """The cross-reference's text object of the symbol."""
    reference = j.call(symbol, "IKvnSymbol", "Get_Reference")
    j.check(reference != "/", "the symbol has no cross-reference")
    return j.obj(reference), j.obj(j.call(j.obj(reference), "IKvnReference", "Get_Text"))


def look(j):
    """What a person sees of -K1: its direction, the reference's words, the place and direction
    of its text, the place of the name."""
    symbol = j.symbol("-K1")
    reference, text = reference_text(j, symbol)
    name = j.obj(j.call(j.obj(j.call(symbol, "IKvnSymbol", "Get_SymbolTexts")),
                        "IKvnSymbolTexts", "Get_NameText"))
    return (int(j.call(symbol, "IKvnSymbol", "Get_Direction")),
            str(j.call(reference, "IKvnReference", "Get_RefText")),
            tuple(int(v) for v in j.call(text, "IKvnStatusPoint", "GetXYZ")),
            int(j.call(text, "IKvnText", "Get_Direction")),
            tuple(int(v) for v in j.call(name, "IKvnStatusPoint", "GetXYZ")))


def steps(j):
    j.go_to_page("2")
    before = look(j)
    j.check(before[1].strip(), "the sample's -K1 shows no place of its coil: %r" % (before,))
    undo = j.undo_steps()[0]
    j.select_symbol("-K1")
    j.key("space")
    j.expect(lambda: j.undo_steps()[0], undo + 1, "Space: one undo step")
    j.check(look(j)[0] != before[0], "Space did not turn -K1")
    j.key("ctrl+z")
    j.expect(lambda: j.undo_steps()[0], undo, "Ctrl+Z took the turn back")
    j.expect(lambda: look(j), before, "-K1 and its reference as before the turn")
    j.expect(lambda: j.control_text("SymbolAngBox")[0], "%.1f" % (before[0] / 10.0),
             "the angle box reads -K1's direction")


journey.run(steps)
