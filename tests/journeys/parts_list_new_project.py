#!/usr/bin/python3
"""Journey: a new project's motor starter taken from the library browser and named in its data
dialogs as a new user names it: an article typed only where the user knows it (the main contacts
of -K1), the terminals all named -X1. Insert > Page... > Parts list twice, first from the
template dialog's empty page (a list page without fields), then from the parts list template.
Lists > Update part list warns of the empty page and fills the template's page; Lists > Part to
file writes the same rows. Both give one row per device drawn: a device without an article is a
row of its own, the contactor whose main contacts carry the article is that article's row
whatever its coil carries, a strip's terminals are a row per kind of terminal, and each row's
description is the same on the page and in the file. The typed article takes the new project's
standard and stays hidden, and the Overview window shows the rows of the filled page."""

import os

import journey
import openpyxl

PART = 4  # page function
DESIGNATION, QUANTITY, ARTICLE, DESCRIPTION = 61, 69, 63, 88
# The columns of the list file with every field, the database off: name, type, article,
# function, description, ..., quantity.
FILE_COLUMNS = (0, 9, 2, 4)
LIST_ERRORS = "^List errors$"

# Library symbol, where its origin goes (drawing units right of and below the view's top left
# corner), its name and the article typed. Symbols stand apart so that no pin of one lies in line
# with another's (a placement joins such pins).
LEFT, TOP, STEP = 40000, 50000, 30000
LAYOUT = [
    ("IEC_QM3", (LEFT, TOP), "-Q1", None),
    ("IEC_K3", (LEFT + 5000, TOP + STEP), "-K1", "CTR-K3-9A-24DC"),
    ("IEC_K3", (LEFT + 10000, TOP + 2 * STEP), "-K2", None),
    ("IEC_M3", (LEFT + 15000, TOP + 3 * STEP), "-M1", None),
    ("IEC_X", (LEFT + 95000, TOP), "-X1", None),
    ("IEC_X", (LEFT + 105000, TOP + 5000), "-X1", None),
    ("IEC_X", (LEFT + 115000, TOP + 10000), "-X1", None),
    ("IEC_X_PE", (LEFT + 130000, TOP + 15000), "-X1", None),
    ("IEC_COIL", (LEFT + 170000, TOP), "-K1", None),
    ("IEC_NO", (LEFT + 195000, TOP + 5000), "-K1", None),
    ("IEC_COIL", (LEFT + 170000, TOP + STEP + 5000), "-K2", None),
    ("IEC_PB_NO", (LEFT + 220000, TOP + 10000), "-S1", None),
]
# The devices drawn, a row each: (designation, quantity, article).
EXPECTED = sorted([
    ("-K1", "1", "CTR-K3-9A-24DC"),
    ("-K2", "1", ""),
    ("-M1", "1", ""),
    ("-Q1", "1", ""),
    ("-S1", "1", ""),
    ("-X1", "1", ""),  # the protective earth terminal
    ("-X1", "3", ""),
])


def draw(j):
    """Each symbol of the layout taken from the browser, placed by a click and named at once (a
    coil keeps the library's name only until it is named: a second coil of that name is
    refused)."""
    for library, (x, y), designation, article in LAYOUT:
        where = j.grid_point(x, y)
        j.place_from_browser(library, where)
        j.fill_data_dialog(j.symbol_at(where), name=designation, article=article)
        j.expect(lambda: str(j.call(j.symbol_at(where), "IKvnSymbol", "Get_Name")), designation,
                 library + " named " + designation)
    j.release_objects()


def article_text(j, designation):
    """The article text of the symbol of that name which has one: (text, visible)."""
    for s in j.symbols():
        if str(j.call(s, "IKvnSymbol", "Get_Name")) != designation:
            continue
        texts = j.obj(j.call(s, "IKvnSymbol", "Get_SymbolTexts"))
        text = j.obj(j.call(texts, "IKvnSymbolTexts", "Get_ArticleText"))
        if str(j.call(text, "IKvnText", "Get_Text")):
            return (str(j.call(text, "IKvnText", "Get_Text")),
                    bool(j.call(text, "IKvnText", "Get_Visible")))
    return None


def list_page(j, last):
    """A parts list page from the template dialog's first entry (the empty page) or its last
    (the parts list template): its number, shown."""
    before = len(j.pages())
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.insert_page_from_template(4, last)  # normal, ignored, unit, index, parts list
    j.expect(lambda: len(j.pages()), before + 1, "one page more")
    j.expect(lambda: int(j.call(j.page(), "IKvnPage", "Get_PageFunction")), PART,
             "the parts list page shown")
    return j.page_number()


def page_rows(j):
    """The filled rows of the current page's list fields: (designation, quantity, article,
    description) each."""
    shown = {}
    for f in j.items(j.obj(j.call(j.page(), "IKvnFigure", "Get_Datafields"))):
        number = int(j.call(f, "IKvnDatafield", "Get_DataNo"))
        shown.setdefault(number, []).append(str(j.call(f, "IKvnDatafield", "Get_DisplayText")))
    j.release_objects()
    columns = [shown.get(n, []) for n in (DESIGNATION, QUANTITY, ARTICLE, DESCRIPTION)]
    return sorted(row for row in zip(*columns) if any(row))


def file_rows(j, target):
    """Lists > Part to file... with every field, as a workbook: its rows (designation, quantity,
    article, description), read back by openpyxl."""
    title = "^Parts list to file$"
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+l", "Lists", "Part to file...")
    j.answer(title)
    j.click_control("IncAllBtn")
    j.click_control("FormatGrp2")
    j.click_control("ListFileBox")
    j.key("ctrl+a")
    j.type(target)
    j.click_control("OKBtn")
    journey.wait_for(lambda: not j.windows(title) or j.windows("^MrlCAD$"),
                     "the dialog to close")
    j.check(not j.windows("^MrlCAD$"), "a question after OK")
    journey.wait_for(lambda: os.path.exists(target), target + " written")
    rows = [["" if v is None else str(v) for v in row]
            for row in openpyxl.load_workbook(target).active.iter_rows(values_only=True)]
    return sorted(tuple(row[c] for c in FILE_COLUMNS) for row in rows if any(row))


def overview_ink(j):
    """The pixels of the Overview window's upper half that differ from its background, once the
    window has settled: a list page's rows lie there, its title block below."""
    x, y, w, h = j.geometry(j.wait_window("^Overview$"))
    picture = j.settled_picture((x + 4, y + h // 5, w - 8, h * 2 // 5), "the overview settled")
    pixels = [picture[i:i + 3] for i in range(0, len(picture), 3)]
    background = max(set(pixels), key=pixels.count)
    return sum(p != background for p in pixels)


def steps(j):
    j.new_project()
    draw(j)
    article = article_text(j, "-K1")
    j.check(article == ("CTR-K3-9A-24DC", False),
            "the typed article (text, visible): %r; a new project hides articles" % (article,))

    empty = list_page(j, last=False)
    filled = list_page(j, last=True)
    unfilled = overview_ink(j)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+l", "Lists", "Update part list")
    # The page without fields is passed over with a word.
    j.wait_window(LIST_ERRORS)
    j.screenshot("list_errors.png")
    j.key("Return")
    j.wait_window_gone(LIST_ERRORS)
    j.expect(lambda: j.page_number(), filled, "the filled list page shown")
    rows = page_rows(j)
    j.check([row[:3] for row in rows] == EXPECTED,
            "the page's rows %r, the devices drawn %r" % (rows, EXPECTED))
    j.check(all(row[3] for row in rows), "a row without a description: %r" % rows)
    j.check(filled != empty, "the empty list page is page %s" % empty)

    written = file_rows(j, j.path("work", "parts.xlsx"))
    j.check(written == rows, "the file's rows %r, the page's %r" % (written, rows))

    ink = overview_ink(j)
    j.check(ink > unfilled + 200,
            "the Overview shows %d pixels of the filled page's rows, %d before" % (ink, unfilled))


journey.run(steps, settings=journey.LIBRARY_SETTINGS + "[TreeViewWindow]\nTreeViewOn=No\n")
