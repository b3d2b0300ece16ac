#!/usr/bin/python3
"""Journey: Lists > Term list to file... on the sample. The fields are chosen one by one in the
dialog: the terminal's name with its number, then the connected name and pin of the outer side
and of the inner side, and the inner side's signal, each side set in the field's option group;
separated text, a typed file name and OK write the list without a question. The file, read by
Python's csv module, holds one row per placed terminal of -X1, and the rows of the connected
terminals show both sides as the connection table of the sample's terminal diagram (page 4)
gives them: the cabinet side (-F2, and the PE rail with its supply plug -X0) inside, the motor
outside. The diagram's own
terminal symbols are drawn without wires, so their sides stay empty. Then Lists > Cable list to
file... writes the cable list of the sample: one row for each core of its motor cable -W1 with
the cable's article and both its ends, the motor's pin on one side and its terminal of -X1 on the
other."""

import csv

import journey

TITLE = "^Terminal list to file$"
CABLE_TITLE = "^Cable list to file$"
# Rows of the terminal list's fields in the dialog's list of available fields.
TERMINAL_NAME, CONNECTED_NAME, CONNECTED_PIN, SIGNAL = 0, 10, 16, 21
# Rows of the cable list's fields: cable, its article, the core, and the connected symbol and pin
# at a core's end (the side group's second item: the other end).
CABLE_NAME, CABLE_ARTICLE, CORE_NAME = 0, 2, 5
OTHER_END = "Item1"
# The option controls: the terminal name's box that adds the terminal's number, and the side
# group's item of the inner side.
WITH_NUMBER, INNER = "Option5Chk", "Item1"
# The sample's terminal diagram: its connection table's columns start at these x (0.001 mm).
TABLE_LEFT = 230000
# The symbol type of a terminal.
TERMINAL_TYPE = 11


def click(j, control):
    journey.wait_for(lambda: j.shown(control), 'the control "%s" shown' % control)
    x, y, w, h = j.control_rect(control)
    j.click(x + w // 2, y + h // 2)


def tick(j, control):
    """A radio button or a box reacts on its mark and label only: the click goes on the mark,
    once it shows (the options of a field come with the field made current)."""
    journey.wait_for(lambda: j.shown(control), 'the control "%s" shown' % control)
    x, y, w, h = j.control_rect(control)
    j.click(x + 8, y + h // 2)


def include(j, row, *options):
    """The available field of that row chosen by the keys, taken over by >, and its options set
    while it is the current chosen field."""
    x, y, w, h = j.control_rect("SrcList")
    j.click(x + w // 2, y + 12)
    j.key("Home", *["Down"] * row)
    click(j, "IncludeBtn")
    for control in options:
        tick(j, control)


def write(j, item, title, name, choose):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+l", "Lists", item)
    j.answer(title)
    choose()
    tick(j, "FormatGrp0")
    click(j, "ListFileBox")
    j.key("ctrl+a")
    j.type(j.path("work", name))
    click(j, "OKBtn")
    journey.wait_for(lambda: not j.windows(title) or j.windows("^MrlCAD$"), "the dialog to close")
    j.check(not j.windows("^MrlCAD$"), "a question after OK in " + title)
    j.wait_window_gone(title)
    with open(j.path("work", name), newline="", encoding="cp1252") as f:
        return list(csv.reader(f))


def terminal_fields(j):
    click(j, "ExAllBtn")
    include(j, TERMINAL_NAME, WITH_NUMBER)
    include(j, CONNECTED_NAME)
    include(j, CONNECTED_PIN)
    include(j, CONNECTED_NAME, INNER)
    include(j, CONNECTED_PIN, INNER)
    include(j, SIGNAL, INNER)


def cable_fields(j):
    click(j, "ExAllBtn")
    for row in (CABLE_NAME, CABLE_ARTICLE, CORE_NAME, CONNECTED_NAME, CONNECTED_PIN):
        include(j, row)
    include(j, CONNECTED_NAME, OTHER_END)
    include(j, CONNECTED_PIN, OTHER_END)


def connection_table(j):
    """The rows of page 4's connection table, read from its texts: terminal, cabinet side, field
    side, each as the table writes it ("-X1:1", "-F2:2", "-M1:U1")."""
    page = j.pages()[3]
    cells = {}
    for t in j.items(j.obj(j.call(page, "IKvnFigure", "Get_Texts"))):
        x, y = (int(v) for v in j.call(t, "IKvnStatusPoint", "GetXYZ")[:2])
        if x >= TABLE_LEFT:
            cells.setdefault(y, []).append((x, str(j.call(t, "IKvnText", "Get_Text"))))
    rows = [[text for _, text in sorted(row)] for _, row in sorted(cells.items(), reverse=True)]
    j.check(rows and rows[0][:3] == ["Terminal", "Cabinet", "Field"],
            "page 4's connection table: %r" % rows)
    return [row[:3] for row in rows[1:]]


def placed_terminals(j):
    return sorted(str(j.call(s, "IKvnSymbol", "Get_Name"))
                  for page in j.pages()
                  for s in j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols")))
                  if int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) == TERMINAL_TYPE
                  and str(j.call(s, "IKvnSymbol", "Get_Name")).startswith("-X1"))


def steps(j):
    table = connection_table(j)
    j.check(len(table) == 4, "page 4's connection table has four terminals: %r" % table)
    placed = placed_terminals(j)

    rows = write(j, "Term list to file...", TITLE, "terminals.csv", lambda: terminal_fields(j))
    names = sorted(row[0] for row in rows)
    j.check(names == placed, "the list's terminals %r, the placed ones %r" % (names, placed))

    connected = sorted(row for row in rows if any(row[1:]))
    wanted = []
    for terminal, cabinet, field in table:
        outer = field.split(":")
        # A rail's side is the rail's supply, the plug -X0, on the potential of the rail.
        rail = cabinet.split()[0]
        inner = ["-X0", rail, rail] if " " in cabinet else cabinet.split(":") + [""]
        wanted.append([terminal.replace(":", ".")] + outer + inner)
    wanted.sort()
    j.check(connected == wanted, "the connected terminals' rows %r, the table's %r" %
            (connected, wanted))
    for row in rows:
        if row not in connected:
            j.check(not any(row[1:]), "a terminal without wires lists %r" % row)

    cables = write(j, "Cable list to file...", CABLE_TITLE, "cables.csv",
                   lambda: cable_fields(j))
    j.check(len(cables) == 4 and all(r[:2] == ["-W1", "DEL-W1045"] for r in cables),
            "the motor cable's four cores with its article: %r" % cables)
    # Each core from its terminal of -X1 to the motor's pin of its name (U1 for core 1).
    motor = {"1": "U1", "2": "V1", "3": "W1", "PE": "PE"}
    j.check(sorted(r[2] for r in cables) == sorted(motor), "the cores: %r" % cables)
    for r in cables:
        ends = [r[3:5], r[5:7]]
        ends.sort(key=lambda end: end[0] != "-M1")
        j.check(ends[0] == ["-M1", motor[r[2]]] and ends[1][0].startswith("-X1") and ends[1][1],
                "core %s from its terminal to the motor: %r" % (r[2], r))


journey.run(steps)
