#!/usr/bin/python3
"""Journey: a first start on the sample with fresh settings (none of the documentation's own):
Tools > Symbol documentation proposes the shipped library (the program's symbol folder is the
program folder, whose few symbols are the program's own), a folder that does not exist is
refused with a message, Return documents the library, and the running
program shows the documentation project: every page a documentation page titled "Symbol
documentation", every symbol inside its page's drawing area (the columns follow the page's
size, the first page holds more than one), each page with the proposed title block, and each
symbol of the library documented once, its page headers (the frames and title blocks) left out.
Exported by File > Export > PDF, every page, rendered, has its ink inside its frame and more
than its title block, no text over another, and its title block reads that page's own fields. The Overview shows the documentation's page, not the sample's. The first
page is shown at the end."""

import glob
import os

import journey
import pdf_pages

TITLE = "^Symbol documentation$"
DOCUMENTATION_PAGE = 15


# The library's page headers: a documentation frame, a list header and the title block.
HEADERS = {"A3GLIMMAR.SYM", "A4GLIMMARL.SYM", "TITLE_A3.SYM"}


def steps(j):
    library = j.program_file("Symbols")
    shipped = sorted(os.path.basename(p).upper() for p in glob.glob(library + "/*.SYM"))
    j.check(HEADERS <= set(shipped), "the library's page headers: %r" % shipped)
    sample = str(j.call(j.document(), "IKvnDocument", "Get_FileName"))
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Symbol documentation")
    window = j.answer(TITLE)
    # A folder that does not exist is said to be missing, by its name, not taken for an empty
    # library; the proposed library is typed back over it.
    x, y, w, h = j.geometry(window)
    gone = j.path("work", "Gone")
    j.click(x + 175, y + 179)
    j.key("ctrl+a")
    j.type(gone + "/")
    j.key("Return")
    # The message is the tool's own window (its text is read back by the window's test).
    message = j.answer("^Korvane Symbol documentation$")
    j.screenshot("symbol_documentation_missing_folder.png", j.geometry(message))
    j.key("Return")
    window = j.answer(TITLE)
    j.click(x + 175, y + 179)
    j.key("ctrl+a")
    j.type(library + "/")
    j.screenshot("symbol_documentation_fresh_window.png", j.geometry(window))
    # The pages' title block: the one the window proposes.
    j.key("ctrl+Tab", "ctrl+Tab")
    j.screenshot("symbol_documentation_fresh_pages.png", j.geometry(window))
    j.key("Return")
    j.wait_window("^Creating symbol documentation")
    j.wait_window_gone("^Creating symbol documentation")
    j.expect(lambda: str(j.call(j.document(), "IKvnDocument", "Get_FileName")) != sample, True,
             "the documentation project the active one")
    j.wait_window_gone(TITLE)
    # The Overview shows the documentation's last page, as it draws it after a way to the page
    # before and back (it drew nothing while the tool ran, and kept the sample's page).
    overview = j.geometry(j.wait_window("^Overview$"))
    after_tool = j.settled_picture(overview, "the overview settled")
    shown = j.page_number()
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Prior")
    journey.wait_for(lambda: j.page_number() != shown, "the page before")
    j.key("Next")
    journey.wait_for(lambda: j.page_number() == shown, "the page again")
    j.check(j.settled_picture(overview, "the overview settled") == after_tool,
            "after the tool the Overview showed another page than the documentation's")
    functions = j.page_functions()
    j.check(len(functions) >= 2 and all(f == DOCUMENTATION_PAGE for f in functions),
            "documentation pages only: %r" % functions)
    app = j.obj("/App")
    names = []
    headers = []
    for k, page in enumerate(j.pages()):
        headers.append(str(j.call(app, "IApp", "GetHeaderFileName", k)))
        title = str(j.call(page, "IKvnFigure", "Get_Title"))
        j.check(title == "Symbol documentation", "page %d's title: %r" % (k + 1, title))
        symbols = j.symbols(page)
        out, area = j.outside_page_area(k, symbols)
        kinds = [str(j.call(j.obj(j.call(s, "IKvnSymbol", "Get_LibType")), "IKvnLibType",
                            "Get_Name")) for s in symbols
                 if str(j.call(s, "IKvnSymbol", "Get_Name")) in [o[0] for o in out]]
        j.check(not out, "every symbol of page %d inside its area %r: %r %r" %
                (k + 1, area, out, kinds))
        for s in symbols:
            lib = j.obj(j.call(s, "IKvnSymbol", "Get_LibType"))
            names.append(os.path.basename(str(j.call(lib, "IKvnLibType", "Get_Name"))).upper())
    # The title block the window proposes is named without folder; fresh settings' symbol folder
    # (the program folder) does not hold it, the library shipped beside the program does.
    j.check(all(os.path.basename(h).upper() == "TITLE_A3.SYM" for h in headers),
            "every page with the title block: %r" % headers)
    wanted = sorted(set(shipped) - HEADERS)
    j.check(sorted(names) == wanted, "every symbol of the library once, no page header: %r, "
            "wanted %r" % (sorted(names), wanted))
    # The first page in columns: no frame symbol widens its cells to the page's width.
    columns = {j.symbol_rect(s)[0] // 10000 for s in j.symbols(j.pages()[0])}
    j.check(len(columns) > 1, "the first page's symbols in columns: %r" % sorted(columns))
    first = j.pages()[0]
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", first)
    pdf_pages.check_pages(j, pdf_pages.export(j), range(len(j.pages())))
    j.release_objects()
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", first)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("ctrl+End")


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
