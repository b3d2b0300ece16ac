#!/usr/bin/python3
"""Journey: -K1 on the second page of the sample renamed -K5 in its data dialog (the symbol
tool, a double click on the symbol, the new name typed, Return); one Undo brings back both the name and the contact's
cross-reference "/3.1"."""

import journey


def reference_of(j, name):
    """The cross-reference text shown at the symbol named name; None without that symbol."""
    s = j.symbol(name)
    if s is None:
        return None
    reference = j.call(s, "IKvnSymbol", "Get_Reference")
    return None if reference == "/" else str(j.call(j.obj(reference), "IKvnReference",
                                                     "Get_RefText"))


def steps(j):
    j.go_to_page("2")
    j.check(reference_of(j, "-K1") == "/3.1", "the sample's -K1 shows no reference /3.1")
    before = sorted(j.symbol_names())
    undo = j.undo_steps()[0]
    j.rename_symbol(j.symbol("-K1"), "-K5")
    j.expect(lambda: "-K5" in j.symbol_names() and "-K1" not in j.symbol_names(), True,
             "the symbol renamed -K5")
    j.expect(lambda: j.undo_steps()[0], undo + 1, "the rename is one undo step")

    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("ctrl+z")
    j.expect(lambda: sorted(j.symbol_names()), before, "Undo brings back the name -K1")
    j.expect(lambda: reference_of(j, "-K1"), "/3.1", "Undo brings back the reference /3.1")


journey.run(steps)
