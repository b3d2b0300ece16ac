#!/usr/bin/python3
"""Journey: the data-field editor, opened from its Tools entry with the keys on page 2 of the
sample, whose breaker -F3 and power supply -G1 carry their ratings in a data field, reads the page's symbols into its grid. The first symbol with data fields gets a new
value typed into its cell; Apply pressed with the mouse writes it, the program's answer is taken
with Return, and the program holds the value in that symbol's data field, the other fields as
they were, and draws the page with it. The window with the typed value is kept as a screenshot, and so are the other two
tabs, clicked. Opened again, a column dragged by its header and moved back one
place in the column-order dialog gives the settings file each order."""

import configparser

import journey

TITLE = "^Data-field editor$"
VALUE = "J-4711"
# The standard edition's fixed columns: name, type, article and function.
FIXED_COLUMNS = 4
FIELD = "Rating"
ACCEPTED_TYPES = set(range(10)) | {11, 12, 13, 14, 17, 18, 29, 31, 33}


def fields(j, symbol):
    """The symbol's data fields as (name, text) pairs."""
    listed = j.obj(j.call(symbol, "IKvnSymbol", "Get_Datafields"))
    return [(str(j.call(f, "IKvnDatafield", "Get_FieldName")),
             str(j.call(f, "IKvnDatafield", "Get_Text"))) for f in j.items(listed)]


def grid_rows(j, page):
    """The grid's rows as the program's page gives them: the accepted symbols by name, the first
    read first among equal names, each with its data fields."""
    symbols = j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols")))
    rows = [(str(j.call(s, "IKvnSymbol", "Get_Name")), s) for s in symbols
            if int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) in ACCEPTED_TYPES]
    rows.sort(key=lambda row: row[0])
    return [(name, s, fields(j, s)) for name, s in rows]


def target_cell(rows):
    """Row and column of the first data field of the first row that has one, with its symbol:
    the data-field columns follow the fixed ones in the order their names first appear."""
    columns = []
    for _, _, held in rows:
        for field, _ in held:
            if field not in columns:
                columns.append(field)
    for row, (name, symbol, held) in enumerate(rows):
        if held:
            return row, FIXED_COLUMNS + columns.index(held[0][0]), name, symbol, held
    return None


def steps(j):
    # Page 2 of the sample: the ratings of -F3 and -G1.
    j.go_to_page("2")
    target = target_cell(grid_rows(j, j.page()))
    j.check(target is not None, "the sample's symbols hold data fields")
    row, column, name, symbol, before = target

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    # The page as drawn before, the pointer outside the view (no cross-hair in the picture).
    j.move(5, 5)
    drawn = j.picture(j.view_region())
    j.menu_item("alt+t", "Tools", "Data-field editor")
    window = j.answer(TITLE)
    j.click_control("ButtonSDFExecute")
    journey.wait_for(lambda: j.shown("StringGridDFValues"), "the grid read")

    # The grid takes its keys before the program's shortcuts: a click in its first cell, then
    # the keys walk to the target cell, and the typed value, committed by Return, opens it.
    x, y, w, h = j.control_rect("StringGridDFValues")
    j.click(x + 60, y + 32)
    j.key("ctrl+Home", *(["Down"] * row + ["Right"] * column))
    j.type(VALUE)
    j.key("Return")
    j.screenshot("data_field_editor.png", j.geometry(window))

    j.click_control("ButtonApply")
    # The program's answer names the changes; Return takes it.
    box = journey.wait_for(lambda: (lambda w: w if w not in (None, window, j.main_window) else None)(
        j.active()), "the answer to Apply shown")
    j.key("Return")
    journey.wait_for(lambda: j.active() not in (None, box), "the answer taken")

    wanted = [(before[0][0], VALUE)] + before[1:]
    j.expect(lambda: fields(j, symbol), wanted,
             "%s holds %s in its field %s" % (name, VALUE, before[0][0]))

    # The other two tabs, clicked, and back to the first.
    for tab, control, shot in ((1, "StringGridRenameDataFieldName", "rename"),
                               (2, "ListBoxSymbolFilesWithDF", "order"),
                               (0, "ButtonSDFExecute", None)):
        j.click_control("PageControl -1 %d" % tab)
        journey.wait_for(lambda: j.shown(control), "the tab of %s shown" % control)
        if shot:
            j.screenshot("data_field_editor_%s.png" % shot, j.geometry(window))
    j.key("alt+F4")
    j.wait_window_gone(TITLE)
    # The page shows the written value: the program draws anew once the editor applied it.
    j.move(5, 5)
    journey.wait_for(lambda: j.picture(j.view_region()) != drawn,
                     "the page drawn with %s's new %s" % (name, before[0][0]))
    column_order(j)


def column_order(j):
    """Opened again (its settings file now there), the grid's "article" column dragged by its
    header past the last one saves the shown order; in the column-order dialog the moved column
    goes one up again and OK saves that order."""
    j.menu_item("alt+t", "Tools", "Data-field editor")
    window = j.answer(TITLE)
    j.click_control("ButtonSDFExecute")
    grid = "StringGridDFValues"
    journey.wait_for(lambda: j.shown(grid + " -1 %d" % FIXED_COLUMNS), "the field column shown")
    x, y, w, h = j.control_rect(grid + " -1 2")
    j.glide(x + w // 2, y + h // 2)
    j.press()
    last = j.control_rect(grid + " -1 %d" % FIXED_COLUMNS)
    j.glide(last[0] + last[2] - 4, last[1] + last[3] // 2, steps=12)
    j.release()
    moved = journey.wait_for(lambda: (lambda order: order if len(order) == FIXED_COLUMNS + 1
                                      and order[-2] == FIELD else None)(saved_order(j)),
                             "the dragged order saved")

    j.click_control("ButtonColumnOrder")
    journey.wait_for(lambda: j.shown("ListBox %d 0" % FIXED_COLUMNS), "the order listed")
    j.click_control("ListBox %d 0" % FIXED_COLUMNS)
    j.screenshot("data_field_editor_column_order.png", j.geometry(j.active_window()))
    j.click_control("SpeedButtonUp")
    j.click_control("ButtonOK")
    wanted = moved[:-2] + [moved[-1], FIELD]
    j.expect(lambda: saved_order(j), wanted, "the dialog's order saved")
    j.screenshot("data_field_editor_reordered.png", j.geometry(window))
    j.key("alt+F4")
    j.wait_window_gone(TITLE)


def saved_order(j):
    """The column order the editor's settings file holds, as configparser reads it."""
    try:
        with open(j.path("settings", "Velmora.ini"), "rb") as f:
            text = f.read().decode("utf-16")
    except OSError:
        return []
    ini = configparser.ConfigParser(strict=False, interpolation=None, allow_no_value=True)
    ini.optionxform = str
    ini.read_string(text.lstrip("\ufeff"))
    return list(ini["ColOrder"]) if ini.has_section("ColOrder") else []


# The program's defined data fields, which the second tab lists for renaming.
journey.run(steps, settings="[SymbolDataFields]\nAsk0=%s\nAsk1=Length\n" % FIELD, first_start=True)
