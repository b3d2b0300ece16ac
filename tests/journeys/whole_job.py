#!/usr/bin/python3
"""Journey: an engineer's first day. File > New and two more pages; from the library browser a
motor protective breaker, a contactor's main contacts, its coil and a make contact, a stop and a
start push-button, a lamp and a motor, wired pin to pin with the line tool and named in their
data dialogs (-Q1, -K1, -S1, -S2, -H1, -M1). Update ref: each -K1 contact shows the coil's place
and the coil lists them. Undo back to the empty page and redo to the end give the page as it
was at both ends (before the numbering, which clears the steps as a save does). Wire numbers
from 1, one per wire; the design check's result window names no net without its name. A parts
list page filled, the parts list as a workbook and the connection list as separated text, each
read back: one row per device with its quantity, every wired pin in the connection list. The
PDF holds every name and the references. Saved, closed and opened again, the project has the
same pages, objects and texts."""

import csv
import os

import journey
import openpyxl
import pdf_pages

NORMAL, PART = 0, 4  # page functions
ST_RELAY, WIRE_NUMBER = 3, 18  # symbol types
LIST_DESIGNATION, LIST_QUANTITY = 61, 69  # the parts list page's data fields

# Library symbol, where its origin goes (drawing units right of and below the view's top left
# corner), its name. Each symbol stands 5 mm right of the one above it: pins in line with another
# symbol's would be joined by the placement itself.
POWER_X, CONTROL_X, TOP = 60000, 140000, 60000
LAYOUT = [
    ("IEC_QM3", (POWER_X, TOP), "-Q1"),
    ("IEC_K3", (POWER_X + 5000, TOP + 25000), "-K1"),
    ("IEC_M3", (POWER_X + 10000, TOP + 50000), "-M1"),
    ("IEC_PB_NC", (CONTROL_X, TOP), "-S1"),
    ("IEC_PB_NO", (CONTROL_X + 5000, TOP + 25000), "-S2"),
    ("IEC_COIL", (CONTROL_X + 10000, TOP + 50000), "-K1"),
    ("IEC_NO", (CONTROL_X + 30000, TOP + 25000), "-K1"),
    ("IEC_LAMP", (CONTROL_X + 35000, TOP + 50000), "-H1"),
]
# The wires: from the lower pins of the upper symbol to the upper pins of the lower one, by
# their order from the left (layout indexes).
WIRED = [(0, 1), (1, 2), (3, 4), (4, 5), (6, 7)]
DEVICES = ["-H1", "-K1", "-M1", "-Q1", "-S1", "-S2"]


def origin(j, symbol):
    return tuple(int(v) for v in j.call(symbol, "IKvnStatusPoint", "GetXYZ"))[:2]


def name_of(j, symbol):
    return str(j.call(symbol, "IKvnSymbol", "Get_Name"))


def pins(j, symbol):
    """The symbol's pins: (name, (x, y)) each."""
    return [(str(j.call(c, "IKvnConnection", "Get_PinName")),
             tuple(int(v) for v in j.call(c, "IKvnStatusPoint", "GetXYZ"))[:2])
            for c in j.items(j.obj(j.call(symbol, "IKvnSymbol", "Get_Connections")))]


def page_state(j, page=None):
    """The page as the object model tells it: its symbols (name, origin, pins), lines and
    texts, each sorted."""
    page = page or j.page()
    symbols = sorted((name_of(j, s), origin(j, s), tuple(sorted(pins(j, s))))
                     for s in j.symbols(page))
    texts = j.items(j.obj(j.call(page, "IKvnFigure", "Get_Texts")))
    words = sorted(str(j.call(t, "IKvnText", "Get_Text")) for t in texts)
    state = symbols, sorted(map(tuple, j.lines(page))), words
    j.release_objects()
    return state


def project_state(j):
    return [(str(j.call(p, "IKvnPage", "Get_PageNumber")), int(j.call(p, "IKvnPage",
             "Get_PageFunction")), page_state(j, p)) for p in j.pages()]


# ---- 1. File > New, two more pages

def insert_page(j, downs):
    """Insert > Page..., the kind that many Down presses from the first: the new page."""
    before = len(j.pages())
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+i", "Insert", "Page...")
    j.answer("^New page$")
    j.key(*["Down"] * downs)
    j.key("Return")
    j.wait_window_gone("^New page$")
    return before


def new_project(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+f", "File", "New")
    j.answer("^Options$")
    j.key("Return")
    j.wait_window_gone("^Options$")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_IsNewFile")), True,
             "File > New: the new project the active one")
    for _ in range(2):
        before = insert_page(j, 0)
        # The program's normal page template is offered: its empty page, chosen first.
        j.answer("^New$")
        j.key("Return")
        j.wait_window_gone("^New$")
        j.expect(lambda: len(j.pages()), before + 1, "one more page")
    j.expect(lambda: j.page_functions(), [NORMAL] * 3, "a new project of three pages")
    j.go_to_page("1", key="Prior")


# ---- 2.-4. Symbols from the browser, wires, names

def place_symbols(j):
    """Each symbol of the layout taken from the browser and placed by a click: the origins."""
    placed = []
    for name, (x, y), _ in LAYOUT:
        where = j.grid_point(x, y)
        j.place_from_browser(name, where)
        j.expect(lambda: origin(j, j.symbol_at(where)), where, name + " where it was clicked")
        placed.append(where)
    j.release_objects()
    return placed


def wire_pairs(j, placed):
    """The pin pairs to wire: (upper symbol's pin, lower symbol's pin), with their points."""
    pairs = []
    for upper, lower in WIRED:
        top_pins = pins(j, j.symbol_at(placed[upper]))
        low_pins = pins(j, j.symbol_at(placed[lower]))
        ys = min(p[1][1] for p in top_pins)
        from_pins = sorted((p for p in top_pins if p[1][1] == ys), key=lambda p: p[1][0])
        ys = max(p[1][1] for p in low_pins)
        to_pins = sorted((p for p in low_pins if p[1][1] == ys), key=lambda p: p[1][0])
        for a, b in zip(from_pins, to_pins):
            pairs.append(((upper, a[0], a[1]), (lower, b[0], b[1])))
    j.release_objects()
    return pairs


def draw_wires(j, pairs):
    j.check(not j.lines(), "wires before any was drawn: %r" % j.lines())
    j.glide(*j.drawing_spot(0.9, 0.9))
    j.key("Escape")
    # The key chooses the line tool, and on the line tool turns drawing on.
    for _ in range(2):
        j.key("l")
        state = journey.wait_for(
            lambda: next((t for t in [j.control_text("StatusBarPanel3")[0]]
                          if t in ("Lines", "Lines: Draw")), None), "the line tool")
        if state == "Lines: Draw":
            break
    j.expect(lambda: j.control_text("StatusBarPanel3")[0], "Lines: Draw", "the line tool on")
    for (_, _, start), (_, _, end) in pairs:
        count = len(j.lines())
        j.click(*j.screen_point(*start))
        j.click(*j.screen_point(*end))
        j.expect(lambda: len(j.lines()), count + 1, "a wire from %r to %r" % (start, end))
        j.check(not j.windows("^Signal$"), "the Signal dialog opened at a pin")
    j.key("Escape")
    ends = sorted(sorted([line[0], line[-1]]) for line in j.lines())
    j.check(ends == sorted(sorted([a[2], b[2]]) for a, b in pairs),
            "the wires' ends %r are not the pins" % ends)


def name_symbols(j, placed):
    for (library, _, name), where in zip(LAYOUT, placed):
        j.rename_symbol(j.symbol_at(where), name)
        j.expect(lambda: name_of(j, j.symbol_at(where)), name, library + " named " + name)
    j.release_objects()


# ---- 5. References

def reference_of(j, symbol):
    reference = j.call(symbol, "IKvnSymbol", "Get_Reference")
    return None if reference == "/" else str(j.call(j.obj(reference), "IKvnReference",
                                                     "Get_RefText"))


def references(j, placed):
    """The coil's reference text and the contacts' ones."""
    coil, contacts = None, []
    for (_, _, name), where in zip(LAYOUT, placed):
        if name != "-K1":
            continue
        s = j.symbol_at(where)
        if int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) == ST_RELAY:
            coil = reference_of(j, s)
        else:
            contacts.append(reference_of(j, s))
    j.release_objects()
    return coil, contacts


def check_references(j, placed):
    j.glide(*j.drawing_spot(0.5, 0.9))
    j.menu_item("alt+u", "Functions", "Update ref")

    def shown():
        coil, contacts = references(j, placed)
        return (coil is not None and len(coil.split("^")) == 2 and
                all(r and r.startswith("/1") for r in contacts + coil.split("^")))
    j.expect(shown, True, "the contacts show the coil's place, the coil lists both: %r" %
             (references(j, placed),))
    return references(j, placed)


# ---- 6. Wire numbers, design check

def wire_numbers(j):
    """The wire-number symbols of the page: their names."""
    names = sorted(name_of(j, s) for s in j.symbols()
                   if int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) == WIRE_NUMBER)
    j.release_objects()
    return names


def number_wires(j, wires):
    j.glide(*j.drawing_spot(0.5, 0.9))
    j.key("Escape")
    j.menu_item("alt+u", "Functions", "Wire numbers...")
    j.wait_window("^Wire numbering$")
    j.check(j.dialog_text("StartValBox") == "1", "the numbering starts at %r" %
            j.dialog_text("StartValBox"))
    j.key("alt+a")
    j.wait_window_gone("^Wire numbering$")
    wanted = sorted(str(n) for n in range(1, wires + 1))
    j.expect(lambda: sorted(set(wire_numbers(j))), wanted, "a number from 1 for each wire")


def design_check(j):
    def result():
        return [str(t) for t in j.system_variable("DesignCheckResult")]
    for _ in range(2):  # the first opens the window, the second runs the check
        j.glide(*j.drawing_spot(0.5, 0.9))
        j.click()
        j.menu_item("alt+u", "Functions", "Design check...")
        j.wait_window("^Design check$")
    j.expect(lambda: result()[1:2] != ["Not checked yet"], True, "the check to run")
    shown = result()
    lines = shown[2:]
    print("the design check shows %r" % shown)
    j.check(not any("  " in line for line in lines), "a line with a name missing: %r" % lines)
    j.key("Escape")
    return lines


# ---- 7. Lists

def click(j, control):
    x, y, w, h = j.control_rect(control)
    j.click(x + w // 2, y + h // 2)


def parts_list_page(j):
    """A parts list page from the program's template, filled by Lists > Update part list: its
    rows (designation, quantity)."""
    before = insert_page(j, 4)
    j.answer("^New$")
    x, y, w, h = j.control_rect("ListView")
    j.click(x + 40, y + 30)
    j.key("End")
    click(j, "OkBtn")
    j.wait_window_gone("^New$")
    j.expect(lambda: len(j.pages()), before + 1, "the parts list page added")
    j.expect(lambda: int(j.call(j.page(), "IKvnPage", "Get_PageFunction")), PART,
             "the parts list page shown")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.menu_item("alt+l", "Lists", "Update part list")

    def rows():
        shown = {}
        for f in j.items(j.obj(j.call(j.page(), "IKvnFigure", "Get_Datafields"))):
            number = int(j.call(f, "IKvnDatafield", "Get_DataNo"))
            shown.setdefault(number, []).append(str(j.call(f, "IKvnDatafield",
                                                           "Get_DisplayText")))
        j.release_objects()
        return [row for row in zip(shown.get(LIST_DESIGNATION, []),
                                   shown.get(LIST_QUANTITY, [])) if any(row)]
    j.expect(lambda: sorted(name for name, _ in rows()), DEVICES, "a row per device")
    return rows()


def write_list(j, item, title, format_button, name):
    """Lists > item with every field, the format of that button and a typed file name: its
    path."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+l", "Lists", item)
    j.answer(title)
    click(j, "IncAllBtn")
    click(j, format_button)
    click(j, "ListFileBox")
    j.key("ctrl+a")
    target = j.path("work", name)
    j.type(target)
    click(j, "OKBtn")
    journey.wait_for(lambda: not j.windows(title) or j.windows("^MrlCAD$"),
                     "the dialog to close")
    j.check(not j.windows("^MrlCAD$"), "a question after OK")
    journey.wait_for(lambda: os.path.exists(target), name + " written")
    return target


def sheet_rows(path):
    sheet = openpyxl.load_workbook(path).active
    rows = [["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)]
    return [row for row in rows if any(row)]


def check_parts_workbook(j):
    path = write_list(j, "Part to file...", "^Parts list to file$", "FormatGrp2", "parts.xlsx")
    rows = sheet_rows(path)
    names = sorted(row[0] for row in rows)
    j.check(names == DEVICES, "the workbook's rows are %r, one per device wanted" % rows)
    return rows


def check_connection_list(j, pairs):
    path = write_list(j, "Conn list to file...", "^net list$", "FormatGrp0", "connections.csv")
    with open(path, newline="", encoding="cp1252") as f:
        text = f.read()
    rows = list(csv.reader(text.splitlines()))
    cells = [cell for row in rows for cell in row]
    missing = []
    for (upper, pin_a, _), (lower, pin_b, _) in pairs:
        for index, pin in ((upper, pin_a), (lower, pin_b)):
            name = LAYOUT[index][2]
            if not any(name in row and pin in row for row in rows):
                missing.append(name + ":" + pin)
    j.check(not missing, "the connection list misses %r: %r" % (missing, rows))
    j.check("0" not in cells, "a wire numbered 0 in the connection list: %r" % rows)
    return rows


# ---- 8. PDF

def check_pdf(j, references_shown):
    """The PDF by File > Export > PDF: its first page holds every name and reference (the new
    project's pages have no title block: the settings name no page header)."""
    target = pdf_pages.export(j, j.path("work", "WholeJob.pdf"))
    words = set(pdf_pages.page_text(target, 1).split())
    coil, contacts = references_shown
    wanted = set(DEVICES) | set(contacts) | set(coil.split("^"))
    j.check(wanted <= words, "the PDF's first page lacks %r: %r" % (wanted - words, words))


# ---- 10. Undo and redo

def undo_and_redo(j):
    j.go_to_page("1", key="Prior")
    j.glide(*j.drawing_spot(0.5, 0.9))
    j.key("Escape")
    full = page_state(j)
    steps = j.undo_steps()[0]
    j.check(steps > 0, "nothing to undo")
    for step in range(steps):
        j.key("ctrl+z")
        j.expect(lambda: j.undo_steps()[0], steps - step - 1, "undo step %d" % (step + 1))
    j.go_to_page("1", key="Prior")
    empty = page_state(j)
    j.check(empty == ([], [], []), "undone to the start, page 1 holds %r" % (empty,))
    for step in range(steps):
        j.key("ctrl+y")
        j.expect(lambda: j.undo_steps()[0], step + 1, "redo step %d" % (step + 1))
    j.go_to_page("1", key="Prior")
    j.expect(lambda: page_state(j), full, "redone to the end, page 1 as it was")


def steps(j):
    new_project(j)
    placed = place_symbols(j)
    pairs = wire_pairs(j, placed)
    draw_wires(j, pairs)
    name_symbols(j, placed)
    shown = check_references(j, placed)
    # The wire numbering clears the undo steps, as a save does: the drawing is undone and redone
    # before.
    undo_and_redo(j)
    number_wires(j, len(pairs))
    design_check(j)

    rows = parts_list_page(j)
    j.check(all(quantity == "1" for _, quantity in rows),
            "each device once: the parts list page shows %r" % rows)
    check_parts_workbook(j)
    check_connection_list(j, pairs)
    j.go_to_page("1", key="Prior")
    check_pdf(j, shown)

    made = project_state(j)
    target = j.path("work", "WholeJob.PRO")
    j.glide(*j.drawing_spot(0.5, 0.9))
    j.key("ctrl+s")
    j.answer("^Save")
    j.type_file_name(target)
    j.key("Return")
    journey.wait_for(lambda: os.path.exists(target), "Ctrl+S to write " + target)
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), True,
             "the project saved")
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([target])
    j.expect(lambda: project_state(j), made, "the reopened project's pages, objects and texts")


journey.run(steps, settings=journey.LIBRARY_SETTINGS +
            "[TreeViewWindow]\nTreeViewOn=No\n" + pdf_pages.SETTINGS)
