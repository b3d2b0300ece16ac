#!/usr/bin/python3
"""Journey: in the panel designer, Files > Open... loads the sample panel project; a click on the
last tab shows the Export page, and its "Generate project" button opens the kit's
template as a new project of the program, draws the enclosure, its modules and the supply on the
layout page, renumbers the pages and names the project after the panel project (looked at in the
screenshots). Escape closes the form; the generated project is the active one, showing its layout
page; the diagram and every generated page between them are shown whole (looked at). Exported
by File > Export > PDF, every page, rendered, has its ink inside its frame (with its column
ruler) and more than its title block: the cover says what the project is, the panel drawing is
on the sheet that takes it at the least reduction, the component-function list on the sheet that
takes it on one page, the single-line diagram's title block in its corner; no text of a page
lies over another (the enclosure's article and function), and each page's title block reads that
page's own fields: the project, the page's number and title. On the panel drawing every line
and every module lies inside the enclosure (the feed to -Q6 ran round outside it). Every page
but the single-line diagram (whose copy has its bars switched off) shows its column numbers
1 to 10 above its frame, the panel drawing and the list too."""

import os
import shutil

import journey
import pdf_pages

TITLE = "^Tessaro$"


def file_name(j):
    return os.path.basename(str(j.call(j.document(), "IKvnDocument", "Get_FileName")))


def steps(j):
    project = j.path("work", "Distribution.TSRP")
    shutil.copy(os.path.join(os.path.dirname(j.program), "Samples", "Distribution.TSRP"), project)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    before = file_name(j)
    j.menu_item("alt+t", "Tools", "Panel designer")
    form = j.answer(TITLE)
    journey.wait_for(lambda: j.active() == form, "the form active")

    j.menu("alt+f", 1)
    j.answer("^Open$")
    j.type_file_name(project)
    j.key("Return")
    j.wait_window_gone("^Open$")
    journey.wait_for(lambda: j.active() == form, "the form active again")

    # The last tab: the tab bar is as wide as its tabs.
    x, y, w, h = j.control_rect("PageControlTabs")
    j.glide(x + w - 12, y + h // 2)
    j.click()
    journey.wait_for(lambda: j.shown("ButtonToAutomation"), "the Export page shown")
    j.click_control("ButtonToAutomation")
    j.expect(lambda: file_name(j).startswith("Distribution"), True,
             "the generated project named after the panel project (was %r)" % before)
    journey.wait_for(lambda: j.active() == form, "the form in front again")
    j.screenshot("panel_generate_form.png")

    j.key("Escape")
    j.wait_window_gone(TITLE)
    title = str(j.call(j.page(), "IKvnFigure", "Get_Title"))
    j.check(title == "Panel drawing", "the layout page shown: %r" % title)
    names = sorted(j.symbol_names())
    j.check(len(names) == 8, "the enclosure, six modules and the supply: %r" % names)
    j.check("-A1" in names and "-Q1" in names, "the enclosure and the first module: %r" % names)
    numbers = [str(j.call(p, "IKvnPage", "Get_PageNumber")) for p in j.pages()]
    # The generated component-function list stands behind the layout page; the single-line
    # diagram comes last, on the template's page.
    j.check(numbers == ["1", "2", "3", "4", "5"], "the pages renumbered: %r" % numbers)
    last = str(j.call(j.pages()[-1], "IKvnFigure", "Get_Title"))
    j.check(last == "SLD", "the single-line diagram last: %r" % last)
    j.screenshot("panel_generate_layout.png")
    diagram = j.pages()[-1]
    symbols = j.items(j.obj(j.call(diagram, "IKvnPage", "Get_Symbols")))
    j.check(len(symbols) > 6, "the single-line diagram drawn: %d symbols" % len(symbols))
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", diagram)
    j.call(j.document(), "IKvnDocument", "ZoomAll")
    j.screenshot("panel_generate_diagram.png")
    # The generated pages between the layout page and the diagram, each shown whole.
    for number, page in enumerate(j.pages()[1:-1], start=2):
        j.call(j.document(), "IKvnDocument", "Set_ActivePage", page)
        j.call(j.document(), "IKvnDocument", "ZoomAll")
        # Wider and taller than the page: the docked bars cover the view's top and right.
        left, top, bottom, right = (int(v) for v in j.system_variable("CurrentZoom"))
        w, h = right - left, top - bottom
        zoom = [left - w // 20, top + h * 2 // 5, bottom - h // 20, right + w // 2]
        j.call(j.drawing(), "IKvnDrawing", "Set_SystemVariable", "CurrentZoom",
               journey.dbus.Array([journey.dbus.Int32(v) for v in zoom], signature="v"))
        j.screenshot("panel_generate_page%d.png" % number)
    # The wiring and the modules inside the enclosure.
    layout_page = j.pages()[1]
    enclosure = [s for s in j.symbols(layout_page)
                 if str(j.call(s, "IKvnSymbol", "Get_Name")) == "-A1"]
    j.check(len(enclosure) == 1, "the enclosure -A1 on the panel drawing")
    x1, y1, x2, y2 = j.symbol_rect(enclosure[0])
    inside = (min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2))
    out = [line for line in j.lines(layout_page)
           if any(not (inside[0] <= x <= inside[2] and inside[1] <= y <= inside[3])
                  for x, y in line)]
    j.check(not out, "lines outside the enclosure %r: %r" % (inside, out))
    modules = [s for s in j.symbols(layout_page)
               if str(j.call(s, "IKvnSymbol", "Get_Name")).startswith("-Q")]
    out = j.outside_area(modules, inside)
    j.check(not out, "modules outside the enclosure %r: %r" % (inside, out))
    # The sample's enclosure needs 1:2 on either ground plane: it goes on the A3 one, which it
    # fills, not into a quarter of the A2 one.
    layout = j.pages()[1]
    j.check(pdf_pages.sheet(j, layout) == (420000, 297000)
            and abs(float(j.call(layout, "IKvnPage", "Get_Scale")) - 0.5) < 1e-6,
            "the panel drawing on A3 at 1:2: %r, %r" % (pdf_pages.sheet(j, layout),
                                                        j.call(layout, "IKvnPage", "Get_Scale")))
    # The list's six rows on an A3 sheet, its title whole.
    listing = j.pages()[2]
    j.check(pdf_pages.sheet(j, listing) == (420000, 297000),
            "the component-function list on A3: %r" % (pdf_pages.sheet(j, listing),))
    shown = [t for _, t, _ in pdf_pages.shown_texts(j, listing)]
    j.check("Component function list" in shown, "the list's title whole: %r" % shown)
    # The cover's CE label shows the panel's values or nothing (with the project data off), not
    # the system's user, date and time.
    labels = [s for s in j.symbols(j.pages()[0]) if os.path.basename(str(j.call(
        j.obj(j.call(s, "IKvnSymbol", "Get_LibType")), "IKvnLibType", "Get_Name"))).upper()
        == "CE_LABEL.SYM"]
    j.check(len(labels) == 1, "the CE label on the cover")
    fields = j.items(j.obj(j.call(labels[0], "IKvnSymbol", "Get_Datafields")))
    texts = [str(j.call(f, "IKvnDatafield", "Get_DisplayText")).strip() for f in fields]
    j.check(texts == ["", "", ""], "the CE label's fields without values: %r" % texts)
    # The supply's phases stand above the diagram's feed line, clear of its mark.
    feeds = [f for f in j.symbols(diagram) if os.path.basename(str(j.call(
        j.obj(j.call(f, "IKvnSymbol", "Get_LibType")), "IKvnLibType", "Get_Name"))).upper()
        == "SGSIGNAL.SYM"]
    j.check(len(feeds) == 1, "the supply of the diagram")
    at = tuple(int(v) for v in j.call(feeds[0], "IKvnStatusPoint", "GetXYZ"))
    texts = j.obj(j.call(feeds[0], "IKvnSymbol", "Get_SymbolTexts"))
    name = j.obj(j.call(texts, "IKvnSymbolTexts", "Get_NameText"))
    x1, y1, x2, y2 = (int(v) for v in j.call(name, "IKvnText", "GetTextRect", 1))
    j.check(min(y1, y2) > at[1] and min(x1, x2) > at[0],
            "the supply's phases above its line, right of its mark at %r: %r" %
            (at, (x1, y1, x2, y2)))
    # Every page as its reader gets it, exported to PDF with the layout page shown; each title
    # block names the project and its page by its title, the diagram's too, which was made in a
    # project of its own and copied in.
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", j.pages()[1])
    pdf = pdf_pages.export(j)
    pdf_pages.check_pages(j, pdf, range(len(j.pages())))
    for k, page in enumerate(j.pages()[:-1]):
        frame = j.frame_rect(page)
        bands = pdf_pages.ruler_bands(j, page, frame)
        title = str(j.call(page, "IKvnFigure", "Get_Title"))
        j.check(bands, "page %d (%s) without its column numbers" % (k + 1, title))
        paper = pdf_pages.sheet(j, page)
        x1, y1, x2, y2 = pdf_pages.to_pixels(paper, pdf_pages.page_size(pdf, k + 1), bands[0])
        words = pdf_pages.page_text(pdf, k + 1, (x1, y1, x2 - x1, y2 - y1)).split()
        j.check(words == [str(n) for n in range(1, 11)],
                "page %d (%s): its column numbers in the PDF %r" % (k + 1, title, words))


journey.run(steps, settings=pdf_pages.SETTINGS, first_start=True)
