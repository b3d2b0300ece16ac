#!/usr/bin/python3
"""Journey: the symbol documentation program, started from its Tools entry, shows its window with
the four tabs and the live count of the library its settings name (the IEC symbols of the
shipped library), its page header the documentation's own from the program's header list;
Return runs the documentation, the program ends, and the running program shows the new
documentation project: pages of the documentation's page function, every IEC symbol once.
Exported by File > Export > PDF, each page holds its texts. The tabs, the count and a generated
page are kept as screenshots."""

import glob
import os

import journey
import pdf_pages

TITLE = "^Symbol documentation$"
DOCUMENTATION_PAGE = 15


def settings(j, library, project="doc.pro", extra=""):
    """The documentation program's settings, in either home folder it may take (the one the
    program passes, else the desktop's)."""
    text = "[Symbols]\nLibrary=%s/IEC_*.SYM\n[Page]\nProjectFilename=%s\n%s" % (
        library, j.path("work", project), extra)
    for folder in (j.path("settings"), os.path.join(j.path("config"), "mrlcad")):
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "GLIMMAR.INI"), "w") as f:
            f.write(text)


def documented(j):
    """The page functions of the active project and the file names of its symbols, page by page."""
    functions, names = [], []
    for page in j.pages():
        functions.append(int(j.call(page, "IKvnPage", "Get_PageFunction")))
        symbols = j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols")))
        for s in symbols:
            lib = j.obj(j.call(s, "IKvnSymbol", "Get_LibType"))
            names.append(os.path.basename(str(j.call(lib, "IKvnLibType", "Get_Name"))).upper())
    return functions, names


def page_texts(j):
    """The texts of each page as the object model holds them, line breaks as blanks."""
    pages = []
    for page in j.pages():
        texts = j.items(j.obj(j.call(page, "IKvnFigure", "Get_Texts")))
        pages.append(sorted(" ".join(str(j.call(t, "IKvnText", "Get_Text")).replace("^", " ")
                                     .split()) for t in texts))
    j.release_objects()
    return pages


def steps(j):
    library = os.path.join(os.path.dirname(j.program), "Symbols")
    relays = sorted(os.path.basename(p).upper() for p in glob.glob(library + "/IEC_*.SYM"))
    j.check(relays, "IEC symbols in the shipped library")
    settings(j, library)
    sample = str(j.call(j.document(), "IKvnDocument", "Get_FileName"))

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Symbol documentation")
    j.answer(TITLE)
    j.screenshot("symbols_tab.png")
    for name in ("texts_tab.png", "pages_tab.png", "adjustments_tab.png"):
        j.key("ctrl+Tab")
        j.screenshot(name)
    j.key("ctrl+Tab")

    j.key("Return")
    # The documentation runs under its progress window, the main window hidden meanwhile.
    j.wait_window("^Creating symbol documentation")
    j.screenshot("progress.png")
    j.wait_window_gone("^Creating symbol documentation")
    j.expect(lambda: str(j.call(j.document(), "IKvnDocument", "Get_FileName")) != sample, True,
             "the documentation project the active one")
    j.expect(lambda: all(f == DOCUMENTATION_PAGE for f in documented(j)[0]), True,
             "every page a documentation page")
    functions, names = documented(j)
    j.check(len(functions) >= 2, "the symbols on several pages: %r" % functions)
    found = sorted(n for n in names if n.startswith("IEC_"))
    j.check(found == relays, "every IEC symbol once: %r, wanted %r" % (found, relays))
    j.wait_window_gone(TITLE)
    # The first page, full of symbols, as the user turns to it.
    first = j.page()
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Prior")
    j.expect(lambda: j.page() != first, True, "the first page shown")
    j.screenshot("generated_page.png")

    wanted = page_texts(j)
    j.check(sum(map(len, wanted)) >= 2 * len(relays), "a name and a title for each symbol")
    # The documentation's own header is a frame without fields: its pages' title blocks are
    # read in symbol_documentation_fresh, which takes the proposed one.
    target = pdf_pages.export(j, j.path("work", "Symbols.pdf"))
    for number, texts in enumerate(wanted, 1):
        found = pdf_pages.page_text(target, number)
        for text in texts:
            j.check(text in found, "%r on page %d of the PDF: %r" % (text, number, found))

    # Texts wider than the page: every symbol is too big, the run fails and changes nothing.
    documentation = str(j.call(j.document(), "IKvnDocument", "Get_FileName"))
    settings(j, library, "doc2.pro", "[Refinements]\nMinTextWidth=500000\n")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Symbol documentation")
    j.answer(TITLE)
    j.key("Return")
    j.answer("^The following symbols were to big")
    j.screenshot("too_big.png")
    j.key("Escape")
    j.answer("^Korvane Symbol documentation$")
    j.key("Return")
    j.answer(TITLE)
    j.key("Escape")
    j.wait_window_gone(TITLE)
    open_files = [os.path.basename(str(j.call(d, "IKvnDocument", "Get_FileName")))
                  for d in j.items(j.obj(j.call(j.app, "IKvnApplication", "Get_Documents")))]
    j.check(os.path.basename(documentation) in open_files and "doc2.pro" not in open_files,
            "the documentation kept, the failed run's project closed: %r" % open_files)
    j.check(not os.path.exists(j.path("work", "doc2.pro")), "the failed run saved nothing")


# The program's page headers: the documentation's own and the sample's title block.
HEADERS = ("[PageHeaders]\nPageHeader0=%PROGRAM%/Symbols/TITLE_A3.SYM\n"
           "PageHeader1=%PROGRAM%/Symbols/A3GLIMMAR.SYM\n")

journey.run(steps, settings=journey.LIBRARY_SETTINGS + HEADERS + pdf_pages.SETTINGS,
            first_start=True)
