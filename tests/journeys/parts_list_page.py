#!/usr/bin/python3
"""Journey: Insert > Page... > Parts list on the sample offers the program's parts list template
in the template dialog; taken, it gives a list page whose rows of fields are blank.
Lists > Update part list fills one row per article of the sample's components, each with the
designation the object model gives its symbols; a second update changes no field (it runs: the
saved project is marked changed again). After -K1 is renamed -K9 in its coil's data dialog (for
all its symbols), an update shows -K9 in -K1's place."""

import journey
import part_rows

DESIGNATION, QUANTITY, ARTICLE = 61, 69, 63


def list_rows(j):
    """The rows of the current page's list fields, in reading order: each row's (designation,
    article) as the fields show them."""
    fields = j.items(j.obj(j.call(j.page(), "IKvnFigure", "Get_Datafields")))
    shown = {}
    for f in fields:
        number = int(j.call(f, "IKvnDatafield", "Get_DataNo"))
        shown.setdefault(number, []).append(str(j.call(f, "IKvnDatafield", "Get_DisplayText")))
    return list(zip(shown.get(DESIGNATION, []), shown.get(ARTICLE, [])))


def filled(rows):
    return [row for row in rows if any(row)]


ST_RELAY = 3


def save(j):
    """The project saved by Ctrl+S from the drawing."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("ctrl+s")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), True,
             "the project saved")


def rename_coil(j, old, new):
    """The coil named old renamed new in its data dialog, with all the symbols of its component:
    the symbol tool, a double click on it, the name typed, Ctrl+Return."""
    for page in j.pages():
        for s in j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols"))):
            if (str(j.call(s, "IKvnSymbol", "Get_Name")) == old and
                    int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) == ST_RELAY):
                number = str(j.call(page, "IKvnPage", "Get_PageNumber"))
                break
        else:
            continue
        break
    else:
        raise journey.JourneyFailure("no coil " + old)
    list_page = j.page_number()
    j.go_to_page(number)
    coil = [s for s in j.symbols() if str(j.call(s, "IKvnSymbol", "Get_Name")) == old and
            int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) == ST_RELAY][0]
    # Ctrl+Return: the change for every symbol of the component, the contacts too.
    j.rename_symbol(coil, new, "ctrl+Return")
    j.expect(lambda: new in j.symbol_names() and old not in j.symbol_names(), True,
             "the coil and its contacts renamed " + new)
    j.go_to_page(list_page, "Prior")


def update_part_list(j):
    """Lists > Update part list on the saved project; back once the update marked it changed."""
    save(j)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+l", "Lists", "Update part list")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), False,
             "the update to run")


def steps(j):
    pages = len(j.pages())
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    # Normal, ignored, unit, index, parts list; the template list: the empty page first, the
    # program's parts list after it.
    j.insert_page_from_template(4)
    j.expect(lambda: len(j.pages()), pages + 1, "one page more")
    j.expect(lambda: str(j.call(j.page(), "IKvnPage", "Get_Title")), "Parts list",
             "the template's page shown")
    rows = list_rows(j)
    j.check(len(rows) >= 20, "the list page has %d rows of fields" % len(rows))
    j.check(not filled(rows), "the new list page shows %r" % filled(rows))

    expected = part_rows.components(j)
    update_part_list(j)
    j.expect(lambda: sorted(a for _, a in filled(list_rows(j))), sorted(expected),
             "a row per article")
    first = list_rows(j)
    for name, article in filled(first):
        j.check(part_rows.designates(name, expected[article]),
                "row %r: not the designation of %r" % ((name, article), expected[article]))

    update_part_list(j)
    j.check(list_rows(j) == first, "a second update changed the list: %r" % list_rows(j))

    rename_coil(j, "-K1", "-K9")
    update_part_list(j)
    names = [name for name, _ in filled(list_rows(j))]
    j.check("-K9" in names and "-K1" not in names, "the renamed coil's row: %r" % names)


journey.run(steps)
