#!/usr/bin/python3
"""Journey: the panel designer's main job on a copy of the sample with fresh settings. Tools >
Panel designer opens the form on a new panel project; the first two pickers' module pictures are
drawn onto the power supply's picture in the distribution tree (a combined breaker asks for its
fuse insert, chosen from the kit's list); Names held down writes each module's name over its
picture; on the Panel page Add takes the enclosure the picker
shows and the upper-left corner button places every module on it. Files > Save As... starts in
the user's documents folder and saves the panel project there; on the Export page "Generate
project" makes the program's project of it: the panel drawing, the component-function list and
the power-dissipation table, each inside its page's frame beside the page's title block, the
drawing's module and enclosure texts apart from each other (their boxes as drawn), and the
panel's single-line diagram on the template's "SLD" page with its title block, each module by
the single-line symbol its kit record names and the texts apart. Escape
closes the form; the saved file holds the fuse insert's key and no bare labels of the dialog."""

import os

import journey
import pdf_pages
import panel_form

# A tab of the form's pages: Components, Panel, Layout, SLD, Power dissipation, Technical data,
# Export.
TAB = "PageControl -1 %d"
# The kit's power-in picture.
SUPPLY = (250, 220, 60)


def counts(j):
    return j.control_text("StatusBarDebugPanel2")[0]


def drop_on_supply(j, picture):
    """The picker's module picture pressed and drawn onto the supply's picture; a combined
    breaker's fuse-insert question is answered with the list's first insert."""
    before = counts(j)
    preview = j.control_rect("ScrollBoxPreview")
    supply = journey.wait_for(lambda: j.find_colour(preview, SUPPLY, tolerance=30),
                              "the supply's picture in the preview")
    x, y, w, h = j.control_rect(picture)
    j.glide(x + w // 2, y + h // 2)
    j.press()
    j.glide(supply[0] + supply[2] // 2, supply[1] + supply[3] // 2, steps=12)
    j.release()
    asked = journey.wait_for(
        lambda: "asked" if j.windows("^Select a module$") else
        ("dropped" if counts(j) != before else None), "the drop taken or its question")
    if asked == "asked":
        j.answer("^Select a module$")
        inserts = j.dialog_text("ComboBoxSelectModule")
        j.check(inserts.startswith("FI"), "a fuse insert offered: %r" % inserts)
        j.key("Return")
        j.wait_window_gone("^Select a module$")
    j.expect(lambda: counts(j) != before, True, "the module counts after the drop")
    return asked == "asked"


def inside_frame(j, page):
    """The page's objects with their texts inside its frame (the paper norm's margins of its A
    sizes: 25 mm on the left, 10 mm elsewhere), and its title block."""
    w, h = pdf_pages.sheet(j, page)
    scale = float(j.call(page, "IKvnPage", "Get_Scale")) or 1.0
    n = 1.0 / scale
    left, top, right, bottom = (int(v) for v in j.call(page, "IKvnPage", "PageRect", 16))
    title = str(j.call(page, "IKvnFigure", "Get_Title"))
    frame = (25000 * n, 10000 * n, (w - 10000) * n, (h - 10000) * n)
    j.check(min(left, right) >= frame[0] and max(left, right) <= frame[2]
            and min(top, bottom) >= frame[1] and max(top, bottom) <= frame[3],
            "page %r inside its frame %r: %r" % (title, frame, (left, top, right, bottom)))
    j.check(str(j.call(page, "IKvnPage", "Get_PageHeader")) != "/",
            "page %r has its title block" % title)
    return title


def newly_black(before, after):
    """The pixels black in the picture after that were not in the one before (RGB bytes of one
    region): what was written in the names' colour."""
    def black(data, i):
        return data[i] < 60 and data[i + 1] < 60 and data[i + 2] < 60
    return sum(1 for i in range(0, min(len(before), len(after)) - 2, 3)
               if black(after, i) and not black(before, i))


def steps(j):
    form = panel_form.open_form(j)
    journey.wait_for(lambda: j.shown("ScrollBoxPreview"), "the distribution tree's preview")
    j.expect(lambda: j.control_text("ComboBoxR1Description")[0] != "", True, "an article in R1")

    asked = [drop_on_supply(j, picture) for picture in ("ImageR1", "ImageR2")]
    j.check(any(asked), "a combined breaker among the modules: %r" % asked)
    j.screenshot("panel_design_tree.png", j.geometry(form))
    # Names held down: the modules' names over their pictures.
    # Held down, the button writes each module's name over its picture in black.
    preview = j.control_rect("ScrollBoxPreview")
    released = j.picture(preview)
    x, y, w, h = j.control_rect("ShowNamesButton")
    j.glide(x + w // 2, y + h // 2)
    j.press()
    j.expect(lambda: newly_black(released, j.picture(preview)) > 12, True,
             "the names written over the modules")
    j.screenshot("panel_design_names.png", j.geometry(form))
    j.release()

    # The Panel page; Add takes the enclosure shown, a corner button places the modules.
    j.click_control(TAB % 1)
    journey.wait_for(lambda: j.shown("ButtonPanelAdd"), "the Panel page shown")
    j.click_control("ButtonPanelAdd")

    # The corner buttons wake once the new panel is the shown one.
    def placed():
        if j.control_text("StatusBarDebugPanel4")[0] == "Unplaced = 0":
            return True
        j.click_control("SpeedButtonFromUpLeft")
        return False
    journey.wait_for(placed, "every module placed from the upper-left corner")
    j.screenshot("panel_design_panel.png", j.geometry(form))
    # The Layout page: the panel with its rails and modules.
    j.click_control(TAB % 2)
    journey.wait_for(lambda: j.shown("ScrollBoxPlacePanels"), "the Layout page shown")
    j.screenshot("panel_design_layout.png", j.geometry(form))
    # The power dissipation of the panel.
    j.click_control(TAB % 4)
    journey.wait_for(lambda: j.shown("StringGridHeat"), "the Power dissipation page shown")
    j.screenshot("panel_design_heat.png", j.geometry(form))

    # Save As... starts in the documents folder; the project is saved there.
    documents = j.path("home", "Documents")
    project = os.path.join(documents, "Kitchen.TSRP")
    j.menu("alt+f", 4)
    j.answer("^Save As$")
    folder = j.dialog_text("lookInCombo")
    j.check(os.path.realpath(folder) == os.path.realpath(documents),
            "the save dialog in the documents folder: %r" % folder)
    j.type_file_name(project)
    j.key("Return")
    j.wait_window_gone("^Save As$")
    journey.wait_for(lambda: os.path.exists(project), "the panel project saved")
    journey.wait_for(lambda: j.active() == form, "the form active again")

    # The Export page.
    j.click_control(TAB % 6)
    journey.wait_for(lambda: j.shown("ButtonToAutomation"), "the Export page shown")
    j.click_control("ButtonToAutomation")
    j.expect(lambda: os.path.basename(str(j.call(j.document(), "IKvnDocument", "Get_FileName"))),
             "Kitchen", "the generated project named after the panel project")
    journey.wait_for(lambda: j.active() == form, "the form in front again")
    j.key("Escape")
    j.wait_window_gone(panel_form.TITLE)

    pages = j.pages()
    titles = [str(j.call(p, "IKvnFigure", "Get_Title")) for p in pages]
    for wanted in ("Panel drawing", "Component function list", "Power dissipation"):
        j.check(wanted in titles, "a page %r: %r" % (wanted, titles))
    layout = pages[titles.index("Panel drawing")]
    names = j.symbol_names(layout)
    j.check("-A1" in names and {"-F1", "-F2"} <= set(names),
            "the enclosure and the modules drawn: %r" % names)
    for wanted in ("Panel drawing", "Component function list", "Power dissipation"):
        inside_frame(j, pages[titles.index(wanted)])
    boxes = pdf_pages.shown_texts(j, layout)
    j.check(len(boxes) >= 10, "the drawing's module texts: %r" % boxes)
    j.check(not pdf_pages.overlapping(boxes), "texts of the panel drawing overprint: %r in %r"
            % (pdf_pages.overlapping(boxes), boxes))
    # The single-line diagram of the panel: its modules on a page of its own, inside the frame
    # with the title block, and no empty page beside it.
    diagrams = [p for p, t in zip(pages, titles) if t in ("SLD", "Singleline diagram")]
    j.check(diagrams, "a single-line page: %r" % titles)
    for page in diagrams:
        kinds = {}
        for symbol in j.symbols(page):
            kind = j.obj(j.call(symbol, "IKvnSymbol", "Get_LibType"))
            kinds[str(j.call(symbol, "IKvnSymbol", "Get_Name"))] = str(
                j.call(kind, "IKvnLibType", "Get_Name")).upper()
        # Each module by the single-line symbol its record names, not the placeholder.
        j.check(all(kinds.get(name, "").startswith("SLD_") for name in ("-F1", "-F2")),
                "the modules' single-line symbols: %r" % kinds)
        j.check("SLDDUMMY.SYM" not in kinds.values(), "no placeholder drawn: %r" % kinds)
        boxes = pdf_pages.shown_texts(j, page)
        j.check(any(shown == "-F1" for _, shown, _ in boxes), "the diagram's texts: %r" % boxes)
        j.check(not pdf_pages.overlapping(boxes),
                "texts of the single-line page overprint: %r in %r"
                % (pdf_pages.overlapping(boxes), boxes))
        inside_frame(j, page)
    with open(project, "rb") as f:
        saved = f.read().decode("utf-8-sig")
    j.check("Module: " not in saved and "Module amps: " not in saved, "no labels stored")
    j.check("###4011032###6###FI6, Fuse insert 6 A###" in saved,
            "the fuse insert's key, amps and type stored")
    # The diagram shown with room around it: the docked bars cover the view's top and right.
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", diagrams[0])
    left, top, right, bottom = (int(v) for v in j.call(diagrams[0], "IKvnPage", "PageRect", 16))
    w, h = right - left, top - bottom
    zoom = [left - w // 10, top + h * 2, bottom - h, right + w // 2]
    j.call(j.drawing(), "IKvnDrawing", "Set_SystemVariable", "CurrentZoom",
           journey.dbus.Array([journey.dbus.Int32(v) for v in zoom], signature="v"))
    j.screenshot("panel_design_sld.png")
    j.call(j.document(), "IKvnDocument", "Set_ActivePage", layout)
    j.call(j.document(), "IKvnDocument", "ZoomAll")


journey.run(steps, first_start=True)
