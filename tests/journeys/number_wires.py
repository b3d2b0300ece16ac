#!/usr/bin/python3
"""Journey: Functions > Wire numbers... reached by its text with the keys of the menu opens the
wire numbering dialog, which tells that the sample has no wire number yet; All pages (Alt+A)
numbers the sample with its settings (one number per potential, on every page where the
potential has a wire that may carry one), the numbers unique per potential and counting from
the dialog's start value; the dialog opened again names the last of them; Lists > Wire numbers
to file... writes them to a file, and a second time (only those not yet written) none; Ctrl+S
writes them into the project and the program started again on the file shows the same
numbers."""

import journey

SIGNAL, CABLE, WIRE_NUMBER, DYNAMIC_CABLE = 10, 17, 18, 21  # symbol types
INFO = "Last used wire number: %s"


def ask(j, member, *args):
    return j.call(j.obj("/App"), "IApp", member, *args)


def open_dialog(j):
    j.menu_item("alt+u", "Functions", "Wire numbers...")
    j.wait_window("^Wire numbering$")


def pages(j):
    return j.items(j.obj(j.call(j.drawing(), "IKvnDrawing", "Get_Pages")))


def wire_numbers(j):
    """Every wire-number symbol of the project: (page index, name, (x, y)), sorted."""
    found = []
    for index, page in enumerate(pages(j)):
        for s in j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols"))):
            if int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) == WIRE_NUMBER:
                at = tuple(int(v) for v in j.call(s, "IKvnStatusPoint", "GetXYZ"))[:2]
                found.append((index, str(j.call(s, "IKvnSymbol", "Get_Name")), at))
    j.release_objects()
    return sorted(found)


def eligible_lines(j, page):
    """The handles of the page's lines that may carry a wire number: electrical lines, not
    marked without one, no jumper links and no cable cores."""
    handles = set()
    for line in j.items(j.obj(j.call(page, "IKvnFigure", "Get_Lines"))):
        flags = [bool(j.call(line, "IKvnLine", m))
                 for m in ("Get_Electrical", "Get_JumperLink", "Get_IsCableWire")]
        without = bool(j.call(line, "IKVNLine5", "Get_WithoutWireNumber"))
        if flags == [True, False, False] and not without:
            handles.add(int(j.call(line, "IKvnLine", "Get_LineHandle")))
    return handles


def component_nets(j):
    """The net of each pin of the components as the program builds the project's nets:
    {(page, symbol handle, pin): net} (signals and wire numbers stand in none)."""
    ask(j, "CreateNetList", 0, 0)
    net_of = {}
    for net in range(int(ask(j, "GetNetListCount"))):
        values = [int(v) for v in ask(j, "GetNetListExt", net, 1 | 2 | 4)[0]]
        for handle, pin, page in zip(*[iter(values)] * 3):
            net_of[(page, handle, pin)] = net
    ask(j, "FreeNetList")
    return net_of


def check_numbering(j, start):
    """Each potential has a wire number on every page where it has a wire that may carry one;
    all wire numbers of a potential read alike, no two potentials share one, and the numbers
    are start, start + 1, ... without a gap. A potential: the join groups of the pages linked
    by their wires, by the component nets of their pins and by the names of their signals."""
    net_of = component_nets(j)
    parent = {}

    def root(k):
        while parent.setdefault(k, k) != k:
            k = parent[k]
        return k

    def unite(a, b):
        parent[root(a)] = root(b)
    wires, numbers = [], []
    for index, page in enumerate(pages(j)):
        eligible = eligible_lines(j, page)
        # A wire that ends at a cable's core belongs to the cable: the numbering leaves it out
        # unless the settings include cables.
        cable_joins = set()
        for k in range(int(ask(j, "GetSymbolCount", index))):
            handle = int(ask(j, "GetSymbolHandle", index, k))
            if int(ask(j, "GetSymbolType", index, handle)[0]) in (CABLE, DYNAMIC_CABLE):
                for pin in range(int(ask(j, "GetSymbolConnectionCount", index, handle))):
                    cable_joins.add(int(ask(j, "GetSymbolConnectionJoinIndex", index, handle, pin)))
        for n in range(int(ask(j, "GetLineCount", index))):
            handle = int(ask(j, "GetLineHandle", index, n))
            count = int(ask(j, "GetLinePointCount", index, handle))
            joins = [("join", index, int(ask(j, "GetLinePointJoinIndex", index, handle, p)))
                     for p in (0, count - 1)]
            joins = [k for k in joins if k[2] >= 0]
            for k in joins[1:]:
                unite(k, joins[0])
            if handle in eligible and joins and not any(k[2] in cable_joins for k in joins):
                wires.append((index, handle, joins[0]))
        for k in range(int(ask(j, "GetSymbolCount", index))):
            handle = int(ask(j, "GetSymbolHandle", index, k))
            name = str(ask(j, "GetSymbolText", index, handle)[0])
            kind = int(ask(j, "GetSymbolType", index, handle)[0])
            for pin in range(int(ask(j, "GetSymbolConnectionCount", index, handle))):
                join = ("join", index,
                        int(ask(j, "GetSymbolConnectionJoinIndex", index, handle, pin)))
                if join[2] < 0:
                    continue
                if (index, handle, pin) in net_of:
                    unite(join, ("net", net_of[(index, handle, pin)]))
                if kind == SIGNAL:
                    unite(join, ("signal", name))
                if kind == WIRE_NUMBER:
                    numbers.append((index, name, join))
    j.release_objects()
    numbered = {(index, root(join)) for index, _, join in numbers}
    for index, handle, join in wires:
        j.check((index, root(join)) in numbered,
                "page %d: the wire %d has no wire number on its page" % (index + 1, handle))
    names = {}
    for _, name, join in numbers:
        names.setdefault(root(join), set()).add(name)
    for texts in names.values():
        j.check(len(texts) == 1, "one potential reads %r" % sorted(texts))
    texts = sorted(int(next(iter(t))) for t in names.values())
    j.check(texts == list(range(start, start + len(texts))),
            "the potentials' numbers are %r, not %d on without a gap" % (texts, start))
    return texts[-1]


def open_file_dialog(j):
    """Lists > Wire numbers to file...: it opens once the command before it is through."""
    j.menu_item("alt+l", "Lists", "Wire numbers to file...")
    j.wait_window("^Wire numbers to file$")


def write_file(j, name):
    """The open dialog's file name typed over the proposed one, OK (Return): its path."""
    target = j.path("work", name)
    j.key("ctrl+a")
    j.type(target)
    j.expect(lambda: j.dialog_text("FileNameBox"), target, "the file name typed")
    j.key("Return")
    j.wait_window_gone("^Wire numbers to file$")
    return target


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_wire_number_files(j, names):
    """The file holds every wire number and nothing else in the order of the numbers, each
    one's lines together, in lines ended by CR LF; written again for the numbers not yet
    written, it is empty."""
    open_file_dialog(j)
    first = write_file(j, "numbers.wno")
    open_file_dialog(j)
    second = write_file(j, "again.wno")
    open_file_dialog(j)
    j.key("Escape")
    j.wait_window_gone("^Wire numbers to file$")
    data = read(first)
    lines = data.decode("ascii").split("\r\n")
    j.check(lines[-1] == "" and all("\n" not in k and "\r" not in k for k in lines),
            "the file's lines are not ended by CR LF: %r" % data[:80])
    lines = lines[:-1]
    j.check(set(lines) == names, "the file holds %r" % sorted(set(lines) ^ names))
    runs = [name for k, name in enumerate(lines) if k == 0 or lines[k - 1] != name]
    j.check(runs == sorted(names, key=int),
            "the numbers are not in their order, each one's lines together: %r" % lines)
    j.check(read(second) == b"", "the second file holds %r" % read(second)[:80])


def steps(j):
    j.go_to_page("2")
    j.check(not wire_numbers(j), "the sample has wire numbers already")
    open_dialog(j)
    j.expect(lambda: j.dialog_text("LabelInfo"), INFO % "(None)", "the dialog tells of none")
    start = int(j.dialog_text("StartValBox"))
    j.key("alt+a")
    j.wait_window_gone("^Wire numbering$")

    # The menu takes the keys again once the run is over (a list of equal numbers would hold
    # them): the dialog opened again names the last number.
    open_dialog(j)
    info = j.dialog_text("LabelInfo")
    j.key("Escape")
    j.wait_window_gone("^Wire numbering$")
    last = check_numbering(j, start)
    j.check(info == INFO % last, "the dialog opened again shows %r, the last number is %d" %
            (info, last))

    placed = wire_numbers(j)
    check_wire_number_files(j, {name for _, name, _ in placed})
    j.save_and_restart()
    j.expect(lambda: wire_numbers(j), placed, "the reopened project's wire numbers")


journey.run(steps)
