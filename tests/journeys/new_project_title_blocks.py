#!/usr/bin/python3
"""Journey: File > New, a title typed, OK; Insert > Page... > Normal page (the template chooser's
empty page: a page without title block); Options > Page data...: "..." and the library's
TITLE_A3.SYM: "Title block A3" is shown; OK (the question about missing data fields, when it
comes, answered Yes). Both pages carry the title block with their own number and title and the
project's title, on the A3 paper they had; saved and opened by a new start they still do, and
Page data shows the header chosen. The PDF of the project has each page's title block with its
own fields (pdftotext per page) on A3 (pdfinfo -box), and its words keep to the block's cells;
each page printed (File > Print, Return, on a cups-pdf queue of the journey's own) while shown
reads its own title block on its sheet.
Two more normal pages, then the first page deleted: the pages keep their numbers 2 to 4 and no
title block names a page above the last page's number."""

import os
import shutil

import journey
import pdf_pages
from printing import PrivateCups

TITLE = "Pump station P-7"
PAGE_TITLE = "Motor feeders"
HEADER = "TITLE_A3.SYM"
# A3 in 1/1000 mm and in points.
A3 = (420000, 297000)
A3_POINTS = (1190.55, 841.89)
PAGE, LAST = 22, 29


def headers(j):
    app = j.obj("/App")
    return [os.path.basename(str(j.call(app, "IApp", "GetHeaderFileName", k))).upper()
            for k in range(len(j.pages()))]


def papers(j):
    return [pdf_pages.sheet(j, p) for p in j.pages()]


def type_into(j, control, text):
    """The open dialog's edit of that name clicked, its text typed over."""
    j.click(*j.widget_centre(control))
    j.key("ctrl+a")
    j.type(text)
    j.expect(lambda: j.dialog_text(control), text, "%r typed into %s" % (text, control))


def new_project(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+f", "File", "New")
    j.answer("^Options$")
    type_into(j, "ProjectTitle", TITLE)
    j.click(*j.widget_centre("SetupButton"))
    j.wait_window_gone("^Options$")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_IsNewFile")), True,
             "File > New: the new project the active one")
    j.expect(lambda: str(j.call(j.drawing(), "IKvnDrawing", "Get_Title")), TITLE,
             "the project's title")


def insert_normal_page(j, template=False):
    """Insert > Page..., Normal page (the first kind), and in the template chooser that may
    follow its first entry, the empty page, or the template right of it."""
    before = len(j.pages())
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+i", "Insert", "Page...")
    j.answer("^New page$")
    j.key("Return")
    j.wait_window_gone("^New page$")
    journey.wait_for(lambda: j.windows("^New$") or len(j.pages()) > before,
                     "the template chooser or the new page")
    if j.windows("^New$"):
        j.answer("^New$")
        if template:
            j.key("Right")
        j.key("Return")
        j.wait_window_gone("^New$")
    j.expect(lambda: len(j.pages()), before + 1, "one more page")


def choose_header(j):
    """Options > Page data... of the inserted page, which has no title block: its title typed,
    "..." and TITLE_A3.SYM of the library, OK; a question about missing data fields answered
    Yes."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+o", "Options", "Page data...")
    j.answer("^Options$")
    type_into(j, "PageTitle", PAGE_TITLE)
    j.check(headers(j)[-1] == "", "the inserted page without a title block: %r" % headers(j))
    j.click(*j.widget_centre("SelectHeader1Btn"))
    j.answer("^Choose a page header symbol file$")
    j.type_file_name(j.program_file("Symbols", HEADER))
    j.key("Return")
    j.wait_window_gone("^Choose a page header symbol file$")
    j.answer("^Options$")
    j.expect(lambda: j.dialog_text("PageHeader1Title"), "Title block A3", "the header's title")
    j.expect(lambda: os.path.basename(j.dialog_text("PageHeader1Selector")), HEADER,
             "the header chosen")
    j.screenshot("page_data.png")
    j.click(*j.widget_centre("SetupButton"))
    j.wait_window_gone("^Options$")
    # The question comes while the header goes onto the page.
    journey.wait_for(lambda: j.windows("^Missing data fields$") or headers(j)[-1] == HEADER,
                     "the question about missing data fields or the title block placed")
    if j.windows("^Missing data fields$"):
        j.answer("^Missing data fields$")
        j.key("alt+y")
        j.wait_window_gone("^Missing data fields$")


def check_blocks(j, what):
    j.expect(lambda: headers(j), [HEADER] * len(j.pages()), what + ": every page's title block")
    j.check(papers(j) == [A3] * len(j.pages()), "%s: the pages on A3: %r" % (what, papers(j)))
    j.check(str(j.call(j.pages()[1], "IKvnFigure", "Get_Title")) == PAGE_TITLE,
            "%s: the second page's title" % what)
    for page in j.pages():
        number = str(j.call(page, "IKvnPage", "Get_PageNumber"))
        shown = j.title_block(page)
        j.check(shown.get(11) == TITLE and shown.get(PAGE) == number,
                "%s: page %s's title block %r" % (what, number, shown))
        j.check(shown.get(23) == str(j.call(page, "IKvnFigure", "Get_Title")),
                "%s: page %s's title in its block %r" % (what, number, shown))
    j.release_objects()


def check_printed(j, cups):
    """Each page printed with File > Print, Return, while it is shown: its sheet reads its own
    title block's fields, and the other page's title is on its sheet alone."""
    titles = [str(j.call(p, "IKvnFigure", "Get_Title")) for p in j.pages()]
    numbers = [str(j.call(p, "IKvnPage", "Get_PageNumber")) for p in j.pages()]
    done = []
    for k, (page, number) in enumerate(zip(j.pages(), numbers)):
        values = [v for _, v in j.title_block_fields(page) if v]
        # Page Down past the last page asks for a new one: back by Page Up.
        j.go_to_page(number, key="Prior" if k < numbers.index(j.page_number()) else "Next")
        j.glide(*j.drawing_spot(0.5, 0.5))
        j.click()
        j.key("Escape")
        j.menu_item("alt+f", "File", "Print")
        j.answer("^Print")
        j.key("Return")
        files = journey.wait_for(lambda: [f for f in cups.printed() or [] if f not in done],
                                 "cups-pdf to write the job of page %s" % number)
        done += files
        sheet = pdf_pages.page_text(shutil.copy(cups.path("out", files[0]),
                                                j.path("printed page %s.pdf" % number)))
        for value in values:
            j.check(value in sheet, "the printed page %s: its block's %r in %r" %
                    (number, value, sheet))
        for other, title in enumerate(titles):
            j.check(not title or (title in sheet) == (other == k),
                    "the printed page %s and the title %r of page %d: %r" %
                    (number, title, other + 1, sheet))
    j.release_objects()


def steps(j, cups):
    new_project(j)
    insert_normal_page(j)
    choose_header(j)
    check_blocks(j, "placed")
    j.screenshot("placed.png")

    target = j.path("work", "Pump station.PRO")
    j.save_new_as(target)
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([target])
    check_blocks(j, "reopened")
    j.go_to_page("2")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+o", "Options", "Page data...")
    j.answer("^Options$")
    j.expect(lambda: os.path.basename(j.dialog_text("PageHeader1Selector")).upper(), HEADER,
             "Page data of the reopened page names its header")
    j.expect(lambda: j.dialog_text("PageHeader1Title"), "Title block A3",
             "the reopened page's header title")
    j.key("Escape")
    j.wait_window_gone("^Options$")

    pdf = pdf_pages.export(j, j.path("work", "Pump station.pdf"))
    pdf_pages.check_title_blocks(j, pdf)
    for k in range(1, len(j.pages()) + 1):
        width, height = pdf_pages.page_size(pdf, k)
        j.check(abs(width - A3_POINTS[0]) < 1 and abs(height - A3_POINTS[1]) < 1,
                "page %d of the PDF on A3: %r" % (k, (width, height)))
    pdf_pages.check_title_block_cells(j, pdf)
    if cups:
        check_printed(j, cups)

    # Two more pages of the shipped normal page template, then the first page deleted by its
    # tab's menu: the pages keep their numbers.
    j.go_to_page("2")
    insert_normal_page(j, template=True)
    j.go_to_page("3")
    insert_normal_page(j, template=True)
    j.expect(lambda: headers(j), [HEADER] * 4, "the template's pages with their title block")
    x, y, w, h = j.control_rect("PageTabs -1 0")
    menus = set(j.windows(""))
    j.click(x + w // 2, y + h // 2, button=3)
    journey.wait_for(lambda: set(j.windows("")) - menus, "the tab's menu")
    # Down to Delete, past the disabled Paste.
    for item in ("Page number...", "Cut", "Copy", "Delete"):
        j.key("Down")
        j.wait_menu_item(item)
    j.key("Return")
    j.answer("^MrlCAD$")
    j.key("Return")
    j.expect(lambda: [str(j.call(p, "IKvnPage", "Get_PageNumber")) for p in j.pages()],
             ["2", "3", "4"], "the pages' numbers after the first page went")
    for page in j.pages():
        shown = j.title_block(page)
        j.check(shown.get(LAST) == "4" and int(shown.get(PAGE)) <= 4,
                "page %s of %s in its title block" % (shown.get(PAGE), shown.get(LAST)))
    j.release_objects()


def main():
    # Printed on a queue of the journey's own where the machine has one.
    cups = PrivateCups()
    usable = cups.usable()
    if not usable:
        print("cupsd, cups-pdf or a writable /etc/cups is missing: the pages are not printed")
    try:
        if usable:
            cups.start()
        journey.run(lambda j: steps(j, cups if usable else None), settings=pdf_pages.SETTINGS)
    finally:
        cups.stop()


if __name__ == "__main__":
    main()
