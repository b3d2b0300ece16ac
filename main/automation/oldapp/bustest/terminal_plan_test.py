#!/usr/bin/python3
"""A terminal plan generator over the old interface at /App (python3-dbus, private session bus):
it builds a project of terminals with a contact on each side and cables on their field side,
reads the terminal list row by row with GetTermList and GetTermListData, draws a plan page of
lines and texts from the rows and saves; the rows must equal the terminal list file that the
program writes for the same project (read back with the csv module).
Arguments: the program, the folder of the sample symbols."""

import csv
import os
import sys
import unittest

import dbus

import plan_generator_test
from plan_generator_test import ints

SYMBOLS = sys.argv[2]
TERMINALS = 4
CORES_Y = 135000  # where the cables cross the field wires
OBJECT_MODEL = "org.mrlcad.Automation."

# Terminal name, out pin, in pin, external and internal component with pin, external cable.
TERMINAL_FIELDS = ["Terminal:100:16:0", "OutPin:105:16:0", "InPin:105:16:1",
                   "External:110:16:8", "Internal:110:16:9", "Cable:122:16:8"]


def definition(path, list_type, fields):
    """A list definition: separated by ";" without a heading row."""
    with open(path, "w") as f:
        f.write("[ID]\nProgram=mrlcad\nListType=%s\n[FIELDS]\n" % list_type)
        for i, field in enumerate(fields):
            f.write("Field%d=%s\n" % (i + 1, field))
        f.write("[FILEFORMAT]\nFormat=0\nSepChar=59\nHeader=0\n")


def read_list_file(path):
    with open(path, newline="", encoding="latin-1") as f:
        return [row for row in csv.reader(f, delimiter=";")]


class Names:
    """Names of net points as the list file writes them: symbol name, ":" and pin name."""

    def __init__(self, app):
        self.app = app

    def symbol(self, handle):
        return "" if handle == 0 else str(self.app.GetSymbolText(-1, handle)[0])

    def pin(self, handle, pin):
        if handle == 0 or pin < 0:
            return ""
        return str(self.app.GetSymbolConnectionText(-1, handle, pin)[0])

    def point(self, handle, pin):
        name, pin_name = self.symbol(handle), self.pin(handle, pin)
        return name + ":" + pin_name if name and pin_name else name


def place_on_pin(app, path, page, target, target_pin, own_pin, direction=0):
    """Places a symbol so that its pin own_pin lies on pin target_pin of target."""
    h = int(app.PlaceSymbol(path, page, 0, 0, 0, direction * 65536))
    tx, ty, _ = app.GetSymbolConnectionPosRel(page, target, target_pin)
    hx, hy, _ = app.GetSymbolConnectionPosRel(page, h, own_pin)
    tsx, tsy, _, _ = app.GetSymbolPos(page, target)
    app.MoveSymbol(page, h, 0, int(tsx) + int(tx) - int(hx), int(tsy) + int(ty) - int(hy), 0, 0)
    return h


def build_project(app, folder):
    """Terminals -X1..-X4 on page 0, each with a contact -K on its cabinet side (pin 1) and a
    wire from its field side (pin 2) down to a motor contact -M; a two-core cable -W1, -W2
    across each pair of wires, a core where it crosses one."""
    terminal = os.path.join(SYMBOLS, "IEC_X.SYM")
    contact = os.path.join(SYMBOLS, "IEC_NO.SYM")
    cable = os.path.join(SYMBOLS, "IEC_W.SYM")
    project = int(app.CreateProject("Terminals", os.path.join(folder, "Terminals.PRO")))
    assert project != 0
    app.SetElectricalLines(True)
    terminals = []
    for k in range(TERMINALS):
        x = 60000 + 10000 * k
        t = int(app.PlaceSymbol(terminal, 0, x, 150000, 0, 0))
        app.SetSymbolText(0, t, "-X%d" % (k + 1), "", "", "")
        terminals.append(t)
        inner = place_on_pin(app, contact, 0, t, 0, 1)
        app.SetSymbolText(0, inner, "-K%d" % (k + 1), "", "", "")
        motor = int(app.PlaceSymbol(contact, 0, x, 120000, 0, 0))
        app.SetSymbolText(0, motor, "-M%d" % (k + 1), "", "", "")
        # The field pin is 2500 below the terminal, the motor's upper pin 5000 above it.
        assert app.PlaceLine(0, 0, x, 147500, 0, x, CORES_Y, 0) != 0
        assert app.PlaceLine(0, 0, x, CORES_Y, 0, x, 125000, 0) != 0
    for k in range(0, TERMINALS, 2):
        w = int(app.PlaceSymbol(cable, 0, 50000 + 10000 * k, CORES_Y, 0, 0))
        app.SetSymbolText(0, w, "-W%d" % (k // 2 + 1), "", "", "")
        for core in range(2):
            x = 60000 + 10000 * (k + core)
            assert app.PlaceCableWire(0, w, True, x, CORES_Y, 0) == core
    app.CreateJoins(0)
    return project, terminals


class Program(plan_generator_test.Program):
    """The program of the plan generator's test, with its object model reachable too."""

    def __init__(self, bus, settings):
        super().__init__(bus, settings)
        self.bus = bus
        self.name = self.app.requested_bus_name

    def bus_object(self, path):
        return self.bus.get_object(self.name, path)


class TerminalPlan(plan_generator_test.ProgramTest):
    def write_list_file(self, program, list_type, kind, fields):
        setup = os.path.join(self.work.name, "list%d.def" % list_type)
        definition(setup, kind, fields)
        target = os.path.join(self.work.name, "list%d.csv" % list_type)
        app = program.bus_object("/Application")
        doc = program.bus_object(self.call(app, "IKvnApplication", "Get_ActiveDocument"))
        drawing = program.bus_object(self.call(doc, "IKvnDocument", "Get_Drawing"))
        lists = program.bus_object(self.call(drawing, "IKvnDrawing", "Get_Lists"))
        self.call(lists, "IKvnLists", "WriteListFile", target, list_type, setup)
        return read_list_file(target)

    @staticmethod
    def call(target, iface, member, *args):
        return getattr(dbus.Interface(target, OBJECT_MODEL + iface), member)(*args)

    def test_terminal_rows_equal_the_list_file(self):
        program = Program(self.bus, self.settings.name)
        try:
            app = program.app
            project, terminals = build_project(app, self.work.name)
            names = Names(app)
            app.CreateTermList()
            count = int(app.GetTermListCount())
            self.assertEqual(count, TERMINALS)  # one row per terminal
            rows = []
            for r in range(count):
                values = [int(v) for v in app.GetTermList(r)]
                self.assertEqual(len(values), 12)
                pairs = dict(zip((0, 2, 4, 5, 7, 9), zip(values[0::2], values[1::2])))
                # GetTermListData gives the same pairs one kind at a time.
                for kind, pair in pairs.items():
                    self.assertEqual(tuple(int(v) for v in app.GetTermListData(r, kind)), pair)
                out, inner = pairs[4], pairs[5]
                self.assertIn(out[0] or inner[0], terminals)
                rows.append([names.symbol(out[0] or inner[0]),
                             names.pin(*out) if out[0] else names.pin(*inner),
                             names.pin(*inner) if inner[0] else names.pin(*out),
                             names.point(*pairs[0]), names.point(*pairs[9]),
                             names.point(*pairs[2])])
            self.assertEqual(app.GetTermList(count), [])
            # Every terminal has its cabinet contact inside and its field contact outside.
            for k in range(TERMINALS):
                mine = [row for row in rows if row[0] == "-X%d" % (k + 1)]
                self.assertTrue(mine, rows)
                self.assertIn("-K%d:14" % (k + 1), [row[4] for row in mine], rows)
                self.assertIn("-M%d:13" % (k + 1), [row[3] for row in mine], rows)
                # The field wire runs through a core of the pair's cable.
                cable = "-W%d" % (k // 2 + 1)
                self.assertTrue(all(row[5].split(":")[0] == cable for row in mine), rows)

            # The plan page: one line and one text per row.
            app.NewPage(1)
            for r, row in enumerate(rows):
                y = 250000 - 10000 * r
                self.assertNotEqual(app.PlacePolyLine(1, 0, ints([60000, y, 0, 300000, y, 0])), 0)
                self.assertNotEqual(app.PlaceText(" ".join(row), 1, 60000, y + 1000, 0, 0), 0)
            self.assertEqual(app.GetLineCount(1), count)
            saved = os.path.join(self.work.name, "Saved.PRO")
            app.SaveWorkFile(project, saved)
            self.assertTrue(os.path.exists(saved))

            written = self.write_list_file(program, 4, "TermList", TERMINAL_FIELDS)
            self.assertEqual(written, rows)
        finally:
            program.close()

        # A fresh program reads the plan page back.
        reader = Program(self.bus, self.settings.name)
        try:
            app = reader.app
            self.assertNotEqual(app.OpenProject(saved), 0)
            texts = [str(app.GetText(1, app.GetTextHandle(1, i))[0])
                     for i in range(int(app.GetTextCount(1)))]
            self.assertEqual(int(app.GetLineCount(1)), count)
        finally:
            reader.close()
        self.assertEqual(sorted(texts), sorted(" ".join(row) for row in rows))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
