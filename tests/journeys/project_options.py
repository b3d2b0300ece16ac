#!/usr/bin/python3
"""Journey: two symbols of the sample get the function designations =F1 and =F2. The project
options window, opened from its Tools entry, first offers to save the changed project (Return
saves it), then lists both checked; =F1 is
unchecked by its keys and Apply pressed with the mouse: the program shows the =F2 symbol and hides
the =F1 one, in the main view and the overview window, and the overview table lands on a new
last page, inside its frame, its title block naming the project and the overview; exported by
File > Export > PDF, the page inks nothing outside its frame and its title block's texts keep to
their cells. The copy the window names is written
at once and opened at the next start: the same visibility, and the window's Apply without a change
keeps it. Both tabs and
the overview page are kept as screenshots."""

import os
import time

import journey
import pdf_pages

TITLE = "^Project options$"
DESIGNATIONS = ("=F1", "=F2")


def name_text(j, symbol):
    texts = j.obj(j.call(symbol, "IKvnSymbol", "Get_SymbolTexts"))
    return j.obj(j.call(texts, "IKvnSymbolTexts", "Get_NameText"))


def designated(j):
    """The current page's symbols with a function designation of ours, by designation."""
    found = {}
    for s in j.symbols():
        function = str(j.call(name_text(j, s), "IKvnNameText", "Get_FunctionID"))
        if function in DESIGNATIONS:
            found[function] = s
    return found


def visibility(j):
    return {d: bool(j.call(s, "IKvnSymbol", "Get_Visible")) for d, s in designated(j).items()}


def table_texts(j, symbol):
    """The texts of the symbol's figure with their boxes on the page: left, bottom, right,
    top."""
    x, y = (int(v) for v in j.call(symbol, "IKvnSymbol", "Get_Position")[:2])
    kind = j.obj(j.call(symbol, "IKvnSymbol", "Get_LibType"))
    found = []
    for t in j.items(j.obj(j.call(kind, "IKvnFigure", "Get_Texts"))):
        r = [int(v) for v in j.call(t, "IKvnText", "GetTextRect", 1)]
        found.append((str(j.call(t, "IKvnText", "Get_Text")),
                      (min(r[0], r[2]) + x, min(r[1], r[3]) + y, max(r[0], r[2]) + x,
                       max(r[1], r[3]) + y)))
    j.check(len(found) >= 6, "the table's texts: %r" % found)
    return found


def open_window(j, unsaved=False):
    """From the Tools menu; an unsaved project is offered to be saved first, taken by Return."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Project options")
    if unsaved:
        j.answer("^Harbek$")
        j.screenshot("save_question.png")
        j.key("Return")
        j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), True,
                 "the project saved from the question")
    return j.answer(TITLE)


def steps(j):
    j.go_to_page("2")
    symbols = [s for s in j.symbols() if str(j.call(s, "IKvnSymbol", "Get_Name"))][:2]
    j.check(len(symbols) == 2, "page 2 of the sample has two named symbols")
    for symbol, function in zip(symbols, DESIGNATIONS):
        j.call(name_text(j, symbol), "IKvnNameText3", "SetReferenceDesignation", 0, function)
    j.expect(lambda: sorted(designated(j)), list(DESIGNATIONS), "both designations set")
    # The bus's edits leave the project as saved; the changes it holds are unsaved.
    j.call(j.document(), "IKvnDocument", "Set_Saved", False)

    overview = j.geometry(j.wait_window("^Overview$"))
    j.glide(*j.drawing_spot(0.9, 0.1))
    shown_before = j.picture(overview)
    window = open_window(j, unsaved=True)
    j.screenshot("options_tab.png", j.geometry(window))
    # =F1 chosen by typing its name into the list, then unchecked by the space bar.
    j.click_control("AdvListViewReferenceFunction")
    j.type("=F1")
    # Past the list's type-ahead pause, the space is a key of its own.
    time.sleep(1)
    j.key("space")
    j.key("ctrl+Tab")
    j.expect(lambda: j.shown("CheckBoxInsertOverviewSymbol"), True, "the overview tab shown")
    j.screenshot("overview_tab.png", j.geometry(window))
    j.key("ctrl+shift+Tab")
    j.click_control("ButtonApply")
    j.wait_window_gone(TITLE)
    j.expect(lambda: visibility(j), {"=F1": False, "=F2": True}, "Apply hides =F1 alone")
    # The overview window draws the page again without the hidden symbol.
    j.glide(*j.drawing_spot(0.9, 0.1))
    journey.wait_for(lambda: j.picture(overview) != shown_before,
                     "the overview window to show what Apply hid")
    j.screenshot("overview_window.png", overview)

    # The overview on a new last page, of the sample's size and orientation, so the A3 title
    # block it takes from the first page lies on the sheet.
    app = j.obj("/App")
    k = len(j.pages()) - 1
    header = str(j.call(app, "IApp", "GetHeaderFileName", k))
    j.check(header.upper().startswith("TITLE_A3"), "the overview page's title block: %r" % header)
    first, overview_box = ([int(v) for v in j.call(app, "IApp", "GetPageBox", i)] for i in (0, k))
    j.check(overview_box == first,
            "the overview page's drawing area %r is the first page's %r" % (overview_box, first))
    # The table, its box and every text of it, lies inside the page's frame, beside its title
    # block.
    tables = j.symbols(j.pages()[k])
    j.check(len(tables) == 1, "one overview table on the page: %d" % len(tables))
    out, frame = j.outside_frame(j.pages()[k], tables)
    j.check(not out, "the overview table %r inside the frame %r" % (out, frame))
    left, bottom, right, top = frame
    outside = [(text, rect) for text, rect in table_texts(j, tables[0])
               if rect[0] < left or rect[2] > right or rect[1] < bottom or rect[3] > top]
    j.check(not outside, "the table's texts %r inside the frame %r" % (outside, frame))
    out, box = j.outside_page_area(k, tables)
    j.check(not out, "the overview table %r inside the drawing area %r" % (out, box))
    last = str(j.call(j.pages()[-1], "IKvnPage", "Get_PageNumber"))
    j.go_to_page(last)
    # Its title block names the project and the page as the overview, not as the title page
    # whose sheet it copied.
    overview_title = str(j.call(j.pages()[k], "IKvnFigure", "Get_Title"))
    first_title = str(j.call(j.pages()[0], "IKvnFigure", "Get_Title"))
    j.check(overview_title != first_title, "the overview page titled %r" % overview_title)
    j.check_title_block(overview_title)
    j.key("Home")
    j.screenshot("overview_page.png")
    # As its reader gets it: the overview page in the PDF inside its frame, its title block's
    # texts (the overview's title among them) in their cells.
    pdf_pages.check_pages(j, pdf_pages.export(j), [k])
    j.go_to_page("2", key="Prior")

    # Apply wrote the project under a copy's name (the opened file stays as it was); the next
    # start opens the copy.
    copy = str(j.call(j.document(), "IKvnDocument", "Get_FileName"))
    j.check(os.path.basename(copy) == "MotorStarter_1.PRO", "the copy's name: %s" % copy)
    j.check(os.path.isfile(copy), "Apply renamed the project but wrote no %s" % copy)
    j.check(bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), "the copy saved")
    j.check(not j.call(j.document(), "IKvnDocument", "Get_IsNewFile"),
            "the renamed project is the window's file, not a new one")
    # Ctrl+S writes the renamed project under its name, without asking for one.
    written = os.stat(copy).st_mtime_ns
    j.call(j.document(), "IKvnDocument", "Set_Saved", False)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape", "ctrl+s")
    journey.wait_for(lambda: os.stat(copy).st_mtime_ns != written or
                     j.active() != j.main_window, "Ctrl+S to write the file or ask")
    j.check(j.active() == j.main_window, "Ctrl+S asked for a name: %r" % j.active())
    journey.wait_for(lambda: os.stat(copy).st_mtime_ns != written, "Ctrl+S to write the copy")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), True,
             "the renamed project saved by Ctrl+S")
    # The translation wizard takes the saved project at once: its Next asks no save.
    j.menu_item("alt+t", "Tools", "Translate")
    j.answer("^Translate$")
    j.type("English")
    j.key("Tab")
    j.type("French")
    j.key("Tab", "Tab", "Tab", "Tab", "space")
    journey.wait_for(lambda: j.windows("^Translate using dictionary$") or
                     "Save it now?" in j.dialog_text("qt_msgbox_label"),
                     "the wizard's next step")
    j.check(not "Save it now?" in j.dialog_text("qt_msgbox_label"),
            "the wizard asked to save the saved project")
    j.answer("^Translate using dictionary$")
    j.key("Return")
    j.answer("^Translate project$")
    j.click(*j.widget_centre("BtnCancel"))
    j.wait_window_gone("^Translate project$")
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.project = copy
    j.start_program([copy])
    j.go_to_page("2")
    j.expect(lambda: visibility(j), {"=F1": False, "=F2": True}, "the copy keeps the visibility")

    # The window checks what was stored: its Apply without a change shows and hides the same.
    window = open_window(j)
    j.screenshot("options_reopened.png", j.geometry(window))
    j.click_control("ButtonApply")
    j.wait_window_gone(TITLE)
    j.expect(lambda: visibility(j), {"=F1": False, "=F2": True},
             "the reopened window's Apply keeps =F1 hidden")
    j.check(str(j.call(j.document(), "IKvnDocument", "Get_FileName")) == copy,
            "the second Apply keeps the name")

journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
