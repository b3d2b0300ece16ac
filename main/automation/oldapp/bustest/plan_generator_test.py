#!/usr/bin/python3
"""A plan generator driving the running program through the old interface at /App (python3-dbus)
on a private session bus: it creates a project, adds pages, places and fills symbols and a data
field, swaps pins, places blocks at points and between insertion points, draws a plan page of
lines and free texts, copies a page into a second project and saves a copy; a fresh program then
reads the saved file back and the pages, symbols, texts, joins, lines and free texts are
compared.
Arguments: the program, the folder of the sample symbols."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import dbus

PROGRAM, SYMBOLS = sys.argv[1], sys.argv[2]
IAPP = "org.mrlcad.Automation.IApp"
HANG_LIMIT_S = 300  # only bounds a hang


def ints(values):
    return dbus.Array([dbus.Int32(v) for v in values], signature="i")


def wait_for(condition):
    deadline = time.monotonic() + HANG_LIMIT_S
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


class Program:
    """The real program offscreen with its own settings folder, its /App as a proxy."""

    def __init__(self, bus, settings):
        self.runtime = tempfile.mkdtemp()
        os.chmod(self.runtime, 0o700)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=self.runtime)
        self.process = subprocess.Popen([PROGRAM, "/N:" + settings], env=env)
        name = "org.mrlcad.Mrlcad.p%d" % self.process.pid
        assert wait_for(lambda: bus.name_has_owner(name)), "the program never took its bus name"
        self.app = dbus.Interface(bus.get_object(name, "/App"), IAPP)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)


def symbol_variant(work, sample, name, symbol_type, extra=b""):
    """A copy of a sample symbol under another name, its header's symbol type (the item before
    the version) replaced and lines added before its end."""
    with open(os.path.join(SYMBOLS, sample), "rb") as f:
        text = f.read()
    end = text.index(b"\n")
    header = text[:end]
    version = header.rindex(b" V")
    start = header.rindex(b" ", 0, version) + 1
    header = (header[:start] + symbol_type + header[version:]).replace(sample.encode(),
                                                                        name.encode())
    text = header + text[end:].replace(b".EndType", extra + b".EndType")
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(text)
    return path


def drawing(app):
    """Per page its lines as point counts and its free texts as strings."""
    pages = []
    for page in range(int(app.GetPageCount())):
        lines = tuple(int(app.GetLinePointCount(page, app.GetLineHandle(page, i)))
                      for i in range(int(app.GetLineCount(page))))
        texts = tuple(str(app.GetText(page, app.GetTextHandle(page, i))[0])
                      for i in range(int(app.GetTextCount(page))))
        pages.append((lines, texts))
    return tuple(pages)


def fingerprint(app):
    """Pages, and per page its symbols as (file, position, texts, pin texts, joined pins)."""
    pages = []
    for page in range(int(app.GetPageCount())):
        symbols = []
        for index in range(int(app.GetSymbolCount(page))):
            h = app.GetSymbolHandle(page, index)
            x, y, z, layer = app.GetSymbolPos(page, h)
            texts = tuple(str(t) for t in app.GetSymbolText(page, h))
            pins = []
            for pin in range(int(app.GetSymbolConnectionCount(page, h))):
                pins.append((str(app.GetSymbolConnectionText(page, h, pin)[0]),
                             bool(app.GetSymbolConnectionJoined(page, h, pin))))
            fields = [str(v) for v in app.GetSymbolDataFields(page, h)[1]]
            symbols.append((os.path.basename(str(app.GetSymbolFileName(page, h))).upper(),
                            int(x), int(y), int(layer), texts, tuple(pins), tuple(fields)))
        pages.append(tuple(symbols))
    return tuple(pages)


class ProgramTest(unittest.TestCase):
    """The session bus, a work folder and the programs' settings folder of a test class."""

    @classmethod
    def setUpClass(cls):
        cls.bus = dbus.SessionBus()
        cls.work = tempfile.TemporaryDirectory()
        cls.settings = tempfile.TemporaryDirectory()
        # New pages get a size as in an installed program (a page without one cannot be drawn).
        with open(os.path.join(cls.settings.name, "KvnCad.INI"), "w") as f:
            f.write("[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n")


class PlanGenerator(ProgramTest):

    def test_a_plan_round_trips_through_the_saved_file(self):
        contact = os.path.join(SYMBOLS, "IEC_NO.SYM")
        change_over = os.path.join(SYMBOLS, "IEC_CO.SYM")
        saved = os.path.join(self.work.name, "Saved.PRO")
        program = Program(self.bus, self.settings.name)
        try:
            app = program.app
            self.assertEqual(app.GetPageCount(), 0)
            plan = app.CreateProject("Plan", os.path.join(self.work.name, "Plan.PRO"))
            self.assertNotEqual(plan, 0)
            for page in range(1, 21):
                app.NewPage(page)
            self.assertEqual(app.GetPageCount(), 21)
            placed = []
            for page in range(3):
                for k in range(4):
                    h = app.PlaceSymbol(contact, page, 50000 + 20000 * k, 100000, 0, 900 * 65536 + 2)
                    self.assertNotEqual(h, 0)
                    app.SetSymbolText(-1, h, "=G%d+A1-K%d" % (page, k), "T", "ART%d" % k, "F")
                    placed.append((page, h))
            co = app.PlaceSymbol(change_over, 4, 50000, 50000, 0, 0)
            app.SetSymbolConnectionText(4, co, 0, "11", "", "", "")
            self.assertTrue(app.PinSwop(4, co, 0, 2))
            self.assertEqual(app.GetSymbolConnectionText(4, co, 2)[0], "11")
            self.assertFalse(app.PinSwop(4, co, -1, 0))
            names, values, _ = app.GetSymbolDataFields(-1, placed[0][1])
            self.assertEqual(len(names), len(values))
            # A contact with a data field of its own (the sample contact has none).
            noted = app.PlaceSymbol(symbol_variant(
                self.work.name, "IEC_NO.SYM", "NO_NOTE.SYM", b"4",
                b".DField 'Note' 0 -6000 0 25 0 0 3 0 0 0 0 0 0 0 0 0 0\r\n"
                b".FData \"\" ' ' 0 \"\" 0 \"\" 0\r\n"), 7, 100000, 100000, 0, 0)
            app.SetSymbolDataField(-1, noted, 0, "Plan generator")
            self.assertEqual(str(app.GetSymbolDataField(7, noted, 0)[1]), "Plan generator")
            # Lists come back as string arrays.
            defs, data = app.GetProjectData()
            self.assertEqual(defs.signature, "s")
            # A block of two contacts, saved from a project of its own, placed twice on page 5.
            block = app.CreateProject("Block", os.path.join(self.work.name, "Block.PRO"))
            app.PlaceSymbol(contact, 0, 0, 0, 0, 0)
            app.PlaceSymbol(contact, 0, 20000, 0, 0, 0)
            app.SaveWorkFile(block, os.path.join(self.work.name, "Block.PRO"))
            app.CloseProject(block, False)
            self.assertTrue(app.SetOleProject(plan))
            self.assertTrue(app.LoadSubDrawing(os.path.join(self.work.name, "Block")))
            self.assertFalse(app.PlaceSubDrawing(5, 100000, 150000, 0, 0, 0, 0))
            self.assertFalse(app.PlaceSubDrawing(5, 200000, 150000, 0, 0, 0, 0))
            self.assertEqual(app.GetSymbolCount(5), 4)
            self.assertTrue(app.ReleaseSubDrawing())
            # A 40 mm block between two insertion points, placed twice between the two points of
            # page 8, 100 mm apart: the blocks line up at 120 and 160 mm.
            insertion = symbol_variant(self.work.name, "IEC_X.SYM", "INSPT.SYM", b"28")
            between = app.CreateProject("Between", os.path.join(self.work.name, "Between.PRO"))
            app.PlaceSymbol(insertion, 0, 0, 0, 0, 0)
            app.PlaceSymbol(insertion, 0, 40000, 0, 0, 0)
            app.PlaceSymbol(contact, 0, 20000, 0, 0, 0)
            app.SaveWorkFile(between, os.path.join(self.work.name, "Between.PRO"))
            app.CloseProject(between, False)
            self.assertTrue(app.SetOleProject(plan))
            app.PlaceSymbol(insertion, 8, 100000, 150000, 0, 0)
            app.PlaceSymbol(insertion, 8, 200000, 150000, 0, 0)
            self.assertTrue(app.LoadSubDrawing(os.path.join(self.work.name, "Between.PRO")))
            for _ in range(2):
                self.assertFalse(app.PlaceSubDrawing(8, 0, 0, 0, 0, 0, 4))
            self.assertTrue(app.ReleaseSubDrawing())
            contacts = sorted(int(app.GetSymbolPos(8, app.GetSymbolHandle(8, i))[0])
                              for i in range(int(app.GetSymbolCount(8)))
                              if str(app.GetSymbolFileName(8, app.GetSymbolHandle(8, i)))
                              .upper().endswith("IEC_NO.SYM"))
            self.assertEqual(contacts, [120000, 160000])
            # Page 0 into a second project, then the first again.
            other = app.CreateProject("Other", os.path.join(self.work.name, "Other.PRO"))
            self.assertTrue(app.CopyPage(plan, other, 0, 1))
            self.assertEqual(app.GetSymbolCount(1), 4)
            self.assertTrue(app.SetOleProject(plan))
            # A symbol on page 2 asked with page 1 is not there; with -1 it is.
            self.assertEqual(app.GetSymbolConnectionCount(1, placed[8][1]), 0)
            self.assertEqual(app.GetSymbolConnectionCount(-1, placed[8][1]), 2)
            # A plan page: a frame, a row of terminals drawn as lines with their names.
            frame = [20000, 20000, 0, 400000, 20000, 0, 400000, 280000, 0, 20000, 280000, 0,
                     20000, 20000, 0]
            self.assertNotEqual(app.PlacePolyLine(6, 0, ints(frame)), 0)
            for row in range(10):
                y = 250000 - 20000 * row
                # Eight values: two points, the rest of a triple ignored.
                wire = app.PlacePolyLine(6, 0, ints([60000, y, 0, 200000, y, 0, 1, 2]))
                self.assertEqual(app.GetLinePointCount(6, wire), 2)
                text = app.PlaceText("-X1:%d" % (row + 1), 6, 30000, y, 0, 0)
                self.assertNotEqual(text, 0)
            self.assertEqual(app.GetLineCount(6), 11)
            self.assertEqual(app.GetTextCount(6), 10)
            self.assertEqual(app.PlacePolyLine(99, 0, ints(frame)), 0)
            before = fingerprint(app)
            drawn = drawing(app)
            app.SaveWorkFile(plan, saved)
            name = app.GetProjectName()
            self.assertTrue(str(name).endswith("Plan.PRO"))
            self.assertTrue(os.path.exists(saved))
            # Failures cross as errors with the member's message.
            with self.assertRaises(dbus.DBusException) as caught:
                app.CopySymbol(plan, plan, 0, 99, placed[0][1], 0, 0, 0, 0)
            self.assertIn("out of bounds (99)", caught.exception.get_dbus_message())
        finally:
            program.close()

        reader = Program(self.bus, self.settings.name)
        try:
            app = reader.app
            self.assertNotEqual(app.OpenProject(saved), 0)
            after = fingerprint(app)
            drawn_after = drawing(app)
        finally:
            reader.close()
        self.assertEqual(drawn_after, drawn)
        self.assertEqual(drawn_after[6][0], (5,) + (2,) * 10)
        self.assertEqual(drawn_after[6][1][9], "-X1:10")
        self.assertEqual(len(after), 21)
        # 17 symbols, the noted contact, on page 8 two contacts and the two insertion points left.
        self.assertEqual(sum(len(p) for p in after), 22)
        self.assertIn(("Plan generator",), [s[6] for s in after[7]])
        self.assertEqual(after, before)
        self.assertEqual(after[1][0][4][0], "=G1+A1-K0")
        self.assertEqual(after[0][0][3], 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
