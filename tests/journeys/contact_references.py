#!/usr/bin/python3
"""Journey: in a new project a contactor's main contacts, its coil and a make contact placed
from the library browser (each named "-K"), each renamed -K1 in its data dialog, Functions >
Update ref: the contacts show where the coil stands and the coil lists them; so after a save
and a restart on the file, and for a make contact placed and named -K1 then. An article typed into that contact's data
dialog takes the project's article height, not the library's larger empty text's."""

import journey

PLACE = "/1"  # the page of a new project has no rulers: a place is its page
ARTICLE_HEIGHT = 25  # a new project's article standard (2.5 mm); the library's empty text: 50


def reference_of(j, symbol):
    """The cross-reference text of the symbol; None without a reference."""
    reference = j.call(symbol, "IKvnSymbol", "Get_Reference")
    return None if reference == "/" else str(j.call(j.obj(reference), "IKvnReference",
                                                     "Get_RefText"))


def place(j, name, left, top=0.40):
    """The library symbol name taken from the browser and placed by a click at (left, top)
    (fractions of the drawing's zoom box): the new symbol."""
    before = {j.symbol_rect(s) for s in j.symbols()}
    j.take_from_browser(name)
    j.glide(*j.drawing_spot(left - 0.02, top + 0.05))
    j.click(*j.drawing_spot(left, top))
    j.expect(lambda: len(j.symbols()), len(before) + 1, name + " placed")
    j.key("Escape")
    return next(s for s in j.symbols() if j.symbol_rect(s) not in before)


def update_references(j):
    j.glide(*j.drawing_spot(0.5, 0.6))
    j.menu_item("alt+u", "Functions", "Update ref")


def references(j):
    """The references of the page by symbol type: the coil's (type 3), then the contacts'."""
    coil, contacts = None, []
    for s in j.symbols():
        if int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) == 3:
            coil = reference_of(j, s)
        else:
            contacts.append(reference_of(j, s))
    return coil, contacts


def article_of(j, symbol):
    text = j.obj(j.call(j.obj(j.call(symbol, "IKvnSymbol", "Get_SymbolTexts")),
                        "IKvnSymbolTexts", "Get_ArticleText"))
    font = j.obj(j.call(text, "IKvnText", "Get_Font"))
    return str(j.call(text, "IKvnText", "Get_Text")), int(j.call(font, "IKvnTextFont",
                                                                  "Get_Height"))


def steps(j):
    j.new_project()
    for name, left in (("IEC_K3", 0.25), ("IEC_COIL", 0.5), ("IEC_NO", 0.7)):
        place(j, name, left)
    for s in j.symbols():
        j.rename_symbol(s, "-K1")
    j.expect(j.symbol_names, ["-K1"] * 3, "three symbols named -K1")
    update_references(j)
    j.expect(lambda: references(j), ("^".join([PLACE] * 2), [PLACE] * 2),
             "the contacts show the coil, the coil lists its two contacts")

    saved = j.path("new.PRO")
    j.call(j.document(), "IKvnDocument", "SaveAs", saved)
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([saved])
    j.expect(lambda: references(j), ("^".join([PLACE] * 2), [PLACE] * 2),
             "the references read back from the file")

    j.rename_symbol(place(j, "IEC_NO", 0.6, 0.7), "-K1")
    update_references(j)
    j.expect(lambda: references(j), ("^".join([PLACE] * 3), [PLACE] * 3),
             "a contact placed and named -K1 shows the coil, which lists it")

    # The contact just placed lies lowest on the page.
    contact = min(j.symbols(), key=lambda s: min(j.symbol_rect(s)[1::2]))
    j.fill_data_dialog(contact, article="CTR-K3-9A")
    j.expect(lambda: article_of(j, contact), ("CTR-K3-9A", ARTICLE_HEIGHT),
             "the typed article at the project's article height")


journey.run(steps, settings=journey.LIBRARY_SETTINGS + "[TreeViewWindow]\nTreeViewOn=No\n")
