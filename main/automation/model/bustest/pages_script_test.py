#!/usr/bin/python3
"""A plan generator as a script on the real program (offscreen, private session bus,
python3-dbus): on a copy of the sample project it adds three pages, loads a terminal from a
symbol file, places 20 of them with designations, adds a picture, builds the terminal list and
writes it as a list file, and saves; a fresh program reads the saved project back. Arguments:
the program, the sample project (the sample symbols are in its folder's sibling "Symbols")."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

import dbus

from program_script import PREFIX, wait_for

PROGRAM, SAMPLE = sys.argv[1], sys.argv[2]
SYMBOLS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(SAMPLE))), "Symbols")
TERMINALS = 20


def png_file(path, width, height):
    """A small RGB picture written without any imaging library."""
    pixel_row = b"".join(bytes((x * 7 % 256, 40, 200)) for x in range(width))
    rows = b"".join(b"\x00" + pixel_row for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows)))
        f.write(chunk(b"IEND", b""))


def png_size(data):
    data = bytes(data)
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", data[16:24])


class Program:
    def __init__(self, bus, work, project):
        self.bus = bus
        self.runtime = tempfile.mkdtemp()
        os.chmod(self.runtime, 0o700)
        settings = os.path.join(work, "settings")
        os.makedirs(settings, exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=self.runtime)
        self.process = subprocess.Popen([PROGRAM, "/N:" + settings, project], env=env)
        self.name = "org.mrlcad.Mrlcad.p%d" % self.process.pid
        assert wait_for(lambda: bus.name_has_owner(self.name)), "no bus name"
        self.app = self.obj("/Application")

    def obj(self, path):
        return self.bus.get_object(self.name, path)

    def call(self, target, iface, member, *args):
        return getattr(dbus.Interface(target, PREFIX + iface), member)(*args)

    def get(self, target, iface, member, *args):
        return self.obj(self.call(target, iface, member, *args))

    def document(self):
        # The window opens after the bus name is taken: wait for the document.
        assert wait_for(lambda: self.call(self.app, "IKvnApplication", "Get_ActiveDocument") != "/")
        return self.get(self.app, "IKvnApplication", "Get_ActiveDocument")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)


class PagesScript(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bus = dbus.SessionBus()
        cls.work = tempfile.mkdtemp()
        cls.project = os.path.join(cls.work, "MotorStarter.PRO")
        shutil.copy(SAMPLE, cls.project)
        cls.picture = os.path.join(cls.work, "logo.png")
        png_file(cls.picture, 48, 24)
        cls.listfile = os.path.join(cls.work, "terminals.csv")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_a_plan_is_built_saved_and_read_back(self):
        p = Program(self.bus, self.work, self.project)
        try:
            doc = p.document()
            drawing = p.get(doc, "IKvnDocument", "Get_Drawing")
            pages = p.get(drawing, "IKvnDrawing", "Get_Pages")
            before = p.call(pages, "IKvnPages", "Get_Count")
            for _ in range(3):
                p.call(pages, "IKvnPages", "Add", 0, "")
            self.assertEqual(p.call(pages, "IKvnPages", "Get_Count"), before + 3)
            page = p.get(pages, "IKvnPages", "Get_Item", before + 1)
            p.call(page, "IKvnPage", "Set_LocationRefID", "+S1")
            types = p.get(drawing, "IKvnDrawing", "Get_LibTypes")
            terminal = os.path.join(SYMBOLS, "IEC_X.SYM")
            self.assertNotEqual(p.call(types, "IKvnLibTypes", "Load", terminal), "/")
            for i in range(TERMINALS):
                symbol = p.get(page, "IKvnPage", "PlaceSymbol",
                               40000 + 15000 * (i % 10), 200000 - 40000 * (i // 10), 0, terminal)
                p.call(symbol, "IKvnSymbol", "Set_Name", "X9:%d" % (i + 1))
            symbols = p.get(page, "IKvnPage", "Get_Symbols")
            self.assertEqual(p.call(symbols, "IKvnSymbols", "Get_Count"), TERMINALS)
            pictures = p.get(page, "IKvnPage", "Get_ExternalObjects")
            p.call(pictures, "IKvnExternalObjects2", "AddPicture",
                   300000, 200000, 0, self.picture, 60000, 30000, True)
            # A sub-drawing placed on the next new page; between insertion symbols the page
            # has none, so nothing is inserted there.
            subfile = os.path.join(self.work, "Block.PRO")
            docs = p.get(p.app, "IKvnApplication", "Get_Documents")
            block = p.get(docs, "IKvnDocuments", "Add", "", subfile)
            blockpage = p.get(block, "IKvnDocument", "Get_ActivePage")
            p.call(blockpage, "IKvnPage", "PlaceSymbol", 50000, 50000, 0, terminal)
            p.call(block, "IKvnDocument", "SaveAs", subfile)
            p.call(block, "IKvnDocument", "Close", False, "")
            sub = p.call(drawing, "IKvnDrawing", "LoadSubDrawing", subfile)
            self.assertNotEqual(sub, "/")
            target = p.get(pages, "IKvnPages", "Get_Item", before + 2)
            self.assertFalse(p.call(target, "IKvnPage", "InsertSubDrawing",
                                    sub, 0, 0, 0, 0, dbus.ObjectPath("/"), 4))
            self.assertTrue(p.call(target, "IKvnPage", "InsertSubDrawing",
                                   sub, 0, 0, 0, 0, dbus.ObjectPath("/"), 0))
            placed = p.get(target, "IKvnPage", "Get_Symbols")
            self.assertGreater(p.call(placed, "IKvnSymbols", "Get_Count"), 0)
            lists = p.get(drawing, "IKvnDrawing", "Get_Lists")
            terminals = p.get(lists, "IKvnLists", "TerminalList", "")
            # One row a terminal: the sample's own, the 20 placed and the sub-drawing's one.
            rows = p.call(terminals, "IKvnList", "Get_Count")
            setup = os.path.join(self.work, "terminals.tfs")
            with open(setup, "w") as f:
                f.write("[ID]\nProgram=mrlcad\nListType=TermList\n[FIELDS]\nField1=Name:100:16:0\n")
            p.call(lists, "IKvnLists", "WriteListFile", self.listfile, 4, setup)
            image = p.call(page, "IKvnBase", "ExecuteByName", "DrawToImage",
                           dbus.Array([420, 297], signature="i", variant_level=1))
            self.assertEqual(png_size(image[0]), (420, 297))
            p.call(doc, "IKvnDocument", "Save")
        finally:
            p.close()
        with open(self.listfile, encoding="latin-1") as f:
            lines = [line for line in f.read().splitlines() if line.strip()]
        self.assertEqual(len(lines), rows)
        # The placed terminals in the order of their numbers.
        self.assertEqual([line for line in lines if line.startswith("X9:")],
                         ["X9:%d" % (i + 1) for i in range(TERMINALS)])

        again = Program(self.bus, self.work, self.project)
        try:
            doc = again.document()
            drawing = again.get(doc, "IKvnDocument", "Get_Drawing")
            pages = again.get(drawing, "IKvnDrawing", "Get_Pages")
            self.assertEqual(again.call(pages, "IKvnPages", "Get_Count"), before + 3)
            page = again.get(pages, "IKvnPages", "Get_Item", before + 1)
            self.assertEqual(again.call(page, "IKvnPage", "Get_LocationRefID"), "+S1")
            symbols = again.get(page, "IKvnPage", "Get_Symbols")
            self.assertEqual(again.call(symbols, "IKvnSymbols", "Get_Count"), TERMINALS)
            names = sorted(str(again.call(again.get(symbols, "IKvnSymbols", "Get_Item", i),
                                          "IKvnSymbol", "Get_Name")) for i in range(TERMINALS))
            self.assertEqual(names, sorted("X9:%d" % (i + 1) for i in range(TERMINALS)))
            pictures = again.get(page, "IKvnPage", "Get_ExternalObjects")
            self.assertEqual(again.call(pictures, "IKvnExternalObjects2", "Get_Count"), 1)
        finally:
            again.close()
        # For a look at the built page (the screenshot of the documentation).
        keep = os.environ.get("MRL_KEEP_PLAN")
        if keep:
            shutil.copy(self.project, keep)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
