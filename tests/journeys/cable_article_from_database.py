#!/usr/bin/python3
"""Journey: the sample's motor cable -W1 placed again by its article, from the component
database the program ships (a first start). Page 2, the symbol tool, Functions > DB Article
(its key I), "DEL-W1045" typed, Return: the article's symbol is the library's cable, which
follows the cursor with no message; a click on a free spot places it, the library's cable with
that article and the four cores its article names to come, its texts the article filled
under it, none shown over another (they lay on each other at its insertion point). Then an
article whose symbol file is missing (a copy of it whose symbol is "W", added to the database
copy the program uses and read at the program's next start) is told by a message that names the
file it looked for, and nothing is placed."""

import os
import sqlite3

import journey

ARTICLE = "DEL-W1045"
MISSING = "TST-W0001"
GET_SYMBOL = "^Get symbol$"


def free_spot(j):
    """Where page 2 shows nothing: right of the motor, above the title block."""
    return j.screen_point(330000, 110000)


def cables(j):
    """The page's symbols of the library's cable: name, article and the number of cores it
    takes, sorted."""
    found = []
    for s in j.symbols():
        library = j.obj(j.call(s, "IKvnSymbol", "Get_LibType"))
        name = os.path.basename(str(j.call(library, "IKvnLibType", "Get_Name")))
        if name.upper() != "IEC_W.SYM":
            continue
        article = j.obj(j.call(j.obj(j.call(s, "IKvnSymbol", "Get_SymbolTexts")),
                               "IKvnSymbolTexts", "Get_ArticleText"))
        found.append((str(j.call(s, "IKvnSymbol", "Get_Name")),
                      str(j.call(article, "IKvnText", "Get_Text")),
                      int(j.call(s, "IKvnSymbol", "Get_SubGroupIndex"))))
    return sorted(found)


def shown_texts_over_each_other(j, name):
    """The pairs of the named symbol's shown texts whose boxes overlap."""
    symbol = next(s for s in j.symbols() if str(j.call(s, "IKvnSymbol", "Get_Name")) == name)
    texts = j.obj(j.call(symbol, "IKvnSymbol", "Get_SymbolTexts"))
    boxes = []
    for kind in ("Name", "Type", "Article", "Function"):
        text = j.obj(j.call(texts, "IKvnSymbolTexts", "Get_%sText" % kind))
        if (not str(j.call(text, "IKvnText", "Get_Text")).strip() or
                not bool(j.call(text, "IKvnText", "Get_Visible"))):
            continue
        left, top, right, bottom = (int(v) for v in j.call(text, "IKvnText", "GetTextRect", 1))
        boxes.append((kind, min(left, right), min(top, bottom), max(left, right),
                      max(top, bottom)))
    return [(a[0], b[0]) for i, a in enumerate(boxes) for b in boxes[i + 1:]
            if a[1] < b[3] and b[1] < a[3] and a[2] < b[4] and b[2] < a[4]]


def ask_for_article(j, article):
    """Functions > DB Article by its key, with the symbol tool on a free spot of the page."""
    j.glide(*free_spot(j))
    j.key("Escape")
    j.key("s")
    j.key("i")
    j.answer(GET_SYMBOL)
    j.key("ctrl+a")
    j.type(article)
    j.key("Return")
    j.wait_window_gone(GET_SYMBOL)


def steps(j):
    j.go_to_page("2")
    before = cables(j)
    j.check([c[:2] for c in before] == [("-W1", ARTICLE)], "the sample's cable: %r" % before)

    ask_for_article(j, ARTICLE)
    # The attached cable is placed by a click; a message instead would take the click.
    spot = free_spot(j)
    j.glide(*spot)
    j.click(*spot)
    journey.wait_for(lambda: j.modal() or len(cables(j)) > len(before),
                     "the cable placed or a message")
    j.check(not j.modal(), "placing %s: %r" % (ARTICLE, j.message_lines()))
    placed = [c for c in cables(j) if c not in before]
    j.check(len(placed) == 1 and placed[0][1:] == (ARTICLE, 4),
            "the cable placed by its article, with its four cores to come: %r" % placed)
    overlaps = shown_texts_over_each_other(j, placed[0][0])
    j.check(not overlaps, "the placed cable's texts over each other: %r" % overlaps)

    # An article whose symbol names no file ("W", as the database once had it), in the
    # database copy the program uses, read at its next start: the message names the file.
    j.key("Escape")
    j.stop_program()
    with sqlite3.connect(j.path("settings", "Database", "Components.sqlite")) as db:
        db.execute("INSERT INTO Parts SELECT ?, ALTART, TYP, FUNC, DESCR, MAKER, 'W', PINS, PRICE, "
                   "APPROVED, STATUS, MENULINK, DATASHEET, PREVIEW, SLDSYMBOL FROM Parts "
                   "WHERE ARTNO = ?", (MISSING, ARTICLE))
    j.start_program([j.project])
    j.go_to_page("2")
    ask_for_article(j, MISSING)
    journey.wait_for(j.modal, "the message of the missing symbol file")
    wanted = j.program_text(192).replace("%s", j.program_file("W.SYM"))
    j.expect(lambda: j.message_lines(), [wanted], "the message names the file")
    j.key("Return")
    journey.wait_for(lambda: not j.modal(), "the message to close")
    j.check(cables(j) == before, "nothing placed for %s: %r" % (MISSING, cables(j)))


journey.run(steps, first_start=True)
