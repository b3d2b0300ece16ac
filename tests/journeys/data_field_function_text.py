#!/usr/bin/python3
"""Journey: a first start on the sample; on the control circuit page (3) Tools > Data-field
editor, Read: the grid shows every article number whole. The first -K1 row (its holding contact)
gets the function "Main contactor" typed into its Function cell; Apply pressed with the mouse,
the program's answer taken with Return. The contact's function text reads "Main contactor" in the
project's text standard for function texts (the height its other first texts take), placed under
the contact from its name's left: clear of the other contacts of -K1 beside it. Exported by File > Export > PDF,
the page, rendered, has its ink inside its frame and no text over another."""

import journey
import pdf_pages

TITLE = "^Data-field editor$"
FUNCTION = "Main contactor"
# The standard edition's fixed columns: name, type, article and function.
ARTICLE_COLUMN, FUNCTION_COLUMN = 2, 3
ACCEPTED_TYPES = set(range(10)) | {11, 12, 13, 14, 17, 18, 29, 31, 33}
# The program's text standard of a first start: 2.5 mm.
STANDARD_HEIGHT = 25


def grid_rows(j, page):
    """The grid's rows as the program's page gives them: the accepted symbols by name, the first
    read first among equal names."""
    symbols = j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols")))
    rows = [(str(j.call(s, "IKvnSymbol", "Get_Name")), s) for s in symbols
            if int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) in ACCEPTED_TYPES]
    rows.sort(key=lambda row: row[0])
    return rows


def function_text(j, symbol):
    texts = j.obj(j.call(symbol, "IKvnSymbol", "Get_SymbolTexts"))
    return j.obj(j.call(texts, "IKvnSymbolTexts", "Get_FunctionText"))


def text_box(j, text):
    """The text's box in drawing units: left, bottom, right, top."""
    left, top, right, bottom = (int(v) for v in j.call(text, "IKvnText", "GetTextRect", 1))
    return min(left, right), min(top, bottom), max(left, right), max(top, bottom)


def steps(j):
    j.go_to_page("3")
    page = j.page()
    rows = grid_rows(j, page)
    row = [name for name, _ in rows].index("-K1")
    contact = rows[row][1]
    article = str(j.call(j.obj(j.call(j.obj(j.call(contact, "IKvnSymbol", "Get_SymbolTexts")),
                                      "IKvnSymbolTexts", "Get_ArticleText")), "IKvnText",
                         "Get_Text"))
    j.check(article, "-K1 has an article")

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Data-field editor")
    window = j.answer(TITLE)
    j.click_control("ButtonSDFExecute")
    journey.wait_for(lambda: j.shown("StringGridDFValues"), "the grid read")
    x, y, w, h = j.control_rect("StringGridDFValues")
    j.click(x + 60, y + 32)
    j.key("ctrl+Home", *(["Down"] * row + ["Right"] * ARTICLE_COLUMN))
    shown, fits = j.control_text("StringGridDFValues")
    j.screenshot("grid.png", j.geometry(window))
    j.check(shown == article, "the -K1 row's article cell: %r" % shown)
    j.check(fits, "the article %s shown whole in its column" % article)

    j.key("Right")
    j.type(FUNCTION)
    j.key("Return")
    j.click_control("ButtonApply")
    box = journey.wait_for(lambda: (lambda w: w if w not in (None, window, j.main_window) else None)(
        j.active()), "the answer to Apply shown")
    j.key("Return")
    journey.wait_for(lambda: j.active() not in (None, box), "the answer taken")
    j.xdotool("windowactivate", str(window))
    j.key("alt+F4")
    j.wait_window_gone(TITLE)

    text = function_text(j, contact)
    j.expect(lambda: str(j.call(text, "IKvnText", "Get_Text")), FUNCTION, "the function written")
    height = int(j.call(j.obj(j.call(text, "IKvnText", "Get_Font")), "IKvnTextFont", "Get_Height"))
    name = j.obj(j.call(j.obj(j.call(contact, "IKvnSymbol", "Get_SymbolTexts")),
                        "IKvnSymbolTexts", "Get_NameText"))
    print("function text: height %d at %r, box %r; name at %r, box %r" % (
        height, tuple(j.call(text, "IKvnText", "Get_Position")), text_box(j, text),
        tuple(j.call(name, "IKvnText", "Get_Position")), text_box(j, name)))
    j.move(5, 5)
    j.screenshot("page.png", j.view_region())
    j.check(height == STANDARD_HEIGHT,
            "the function text in the standard's height %d: %d" % (STANDARD_HEIGHT, height))
    # Under the contact from its name's left, clear of every other symbol of the page.
    left, bottom, right, top = text_box(j, text)
    name_box = text_box(j, name)
    own = j.symbol_rect(contact)
    j.check(top <= min(own[1], own[3]) and left == name_box[0],
            "the function text %r under the contact %r from its name's left %r" % (
                (left, bottom, right, top), own, name_box))
    crossed = []
    for other in j.symbols(page):
        if other == contact:
            continue
        x1, y1, x2, y2 = j.symbol_rect(other)
        if min(x1, x2) < right and left < max(x1, x2) and min(y1, y2) < top and bottom < max(y1, y2):
            crossed.append((str(j.call(other, "IKvnSymbol", "Get_Name")), (x1, y1, x2, y2)))
    j.check(not crossed, "the function text %r over other symbols: %r" % (
        (left, bottom, right, top), crossed))

    pdf_pages.check_pages(j, pdf_pages.export(j), [2])


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
