#!/usr/bin/python3
"""IApp members on the sample in the real program, over a private session bus: a highlight in a
colour past the pen table (the plug-ins' 255) draws without a failure in the log; a cable's
cores placed on wires split them, each core one step to undo; without a
project chosen by the client the members follow the project the user switches to; a page title
set by SetPageTitle is the title the page object reads; the search for the first signal of a net
finds the signal that names it. Arguments: the
program."""

import os
import shutil
import sys
import unittest

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "model",
                                "bustest"))
from program_script import PREFIX, ProgramScript  # noqa: E402

SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "data",
                      "Samples", "MotorStarter.PRO")


class AppMembers(ProgramScript):
    PROGRAM = sys.argv[1]

    @classmethod
    def setUpClass(cls):
        cls.prepare()
        project = os.path.join(cls.work, "MotorStarter.PRO")
        shutil.copy(SAMPLE, project)
        cls.start_logged(project)
        cls.app = cls.bus.get_object(cls.name, "/Application")
        cls.iapp = dbus.Interface(cls.bus.get_object(cls.name, "/App"), PREFIX + "IApp")

    def page(self, index):
        doc = self.active()
        drawing = self.obj(self.call(doc, "IKvnDocument", "Get_Drawing"))
        pages = self.obj(self.call(drawing, "IKvnDrawing", "Get_Pages"))
        return self.obj(self.call(pages, "Collection", "Range", index, 1)[0])

    def test_cable_cores_split_the_wires_they_lie_on_and_go_with_one_undo(self):
        # Page 2 of the sample: -F2's poles run down to -X1 at x 110000, 120000, 130000, with no
        # joint at y 160000.
        doc = self.active()
        self.assertTrue(bool(self.iapp.SetOleProject(int(self.iapp.GetActiveProject()))))
        self.call(doc, "IKvnDocument", "Set_ActivePage", self.page(1))
        lines = int(self.iapp.GetLineCount(1))
        cable = int(self.iapp.PlaceSymbol("IEC_W.SYM", 1, 100000, 160000, 0, 0))
        self.assertNotEqual(cable, 0)
        for k, x in enumerate([110000, 120000, 130000]):
            self.assertEqual(int(self.iapp.PlaceCableWire(1, cable, True, x, 160000, 0)), k)
        self.assertEqual(int(self.iapp.GetSymbolConnectionCount(1, cable)), 3)
        # Each wire is split where the core lies on it.
        self.assertEqual(int(self.iapp.GetLineCount(1)), lines + 3)
        self.call(doc, "IKvnDocument", "Undo")
        self.assertEqual(int(self.iapp.GetSymbolConnectionCount(1, cable)), 2)
        self.assertEqual(int(self.iapp.GetLineCount(1)), lines + 2)
        for _ in range(2):
            self.call(doc, "IKvnDocument", "Undo")
        self.assertEqual(int(self.iapp.GetSymbolConnectionCount(1, cable)), 0)
        self.assertEqual(int(self.iapp.GetLineCount(1)), lines)
        self.iapp.RemoveSymbol(1, cable)
        self.iapp.GetActiveProject()

    def test_highlight_past_the_pen_table_draws(self):
        doc = self.active()
        self.assertTrue(bool(self.iapp.SetOleProject(int(self.iapp.GetActiveProject()))))
        wired = None
        for shown in range(int(self.iapp.GetPageCount())):
            for k in range(int(self.iapp.GetSymbolCount(shown))):
                handle = int(self.iapp.GetSymbolHandle(shown, k))
                if int(self.iapp.GetSymbolConnectionCount(shown, handle)) > 0:
                    wired = handle
                    break
            if wired is not None:
                break
        self.assertIsNotNone(wired, "the sample has no symbol with connections")
        self.call(doc, "IKvnDocument", "Set_ActivePage", self.page(shown))
        self.assertEqual(int(self.iapp.GetCurrentPageIndex()), shown)
        for connection in [0, -1]:
            with self.subTest(connection=connection):
                self.iapp.HighLightNet(shown, wired, connection, 255)
        self.assertTrue(bool(self.iapp.HighLightSymbol(shown, wired, 255)))
        # A round trip: what the members logged is written.
        self.iapp.GetPageCount()
        self.assertEqual(self.logged("pen colour slot"), [])

    def test_without_a_chosen_project_the_members_follow_the_active_one(self):
        sample = self.active()
        docs = self.obj(self.call(self.app, "IKvnApplication", "Get_Documents"))
        other = self.obj(self.call(docs, "IKvnDocuments", "Add", "",
                                   os.path.join(self.work, "Other.PRO")))
        try:
            projects = {}
            for doc in [sample, other]:
                drawing = self.obj(self.call(doc, "IKvnDocument", "Get_Drawing"))
                pages = self.obj(self.call(drawing, "IKvnDrawing", "Get_Pages"))
                projects[self.call(doc, "IKvnDocument", "Get_FileName")] = (
                    doc, int(self.call(pages, "IKvnPages", "Get_Count")))
            self.assertEqual(len(set(count for _, count in projects.values())), 2)
            self.iapp.GetActiveProject()
            # Each switch as the project tree makes it, the other way round and back.
            for name in list(projects) + list(projects):
                doc, count = projects[name]
                with self.subTest(project=name):
                    self.call(self.app, "IKvnApplication", "Set_ActiveDocument", doc)
                    self.assertEqual(str(self.iapp.GetProjectName()), name)
                    self.assertEqual(int(self.iapp.GetPageCount()), count)
        finally:
            self.call(other, "IKvnDocument", "Close", False, "")
    def test_the_first_signal_of_a_net_is_the_one_that_names_it(self):
        self.active()
        self.assertTrue(bool(self.iapp.SetOleProject(int(self.iapp.GetActiveProject()))))
        names = {}
        for k in range(int(self.iapp.GetSymbolCount(1))):
            handle = int(self.iapp.GetSymbolHandle(1, k))
            names[str(self.iapp.GetSymbolText(1, handle)[0])] = handle
        # -Q1's first pin is on L1; a pin of a net without a signal finds none.
        page, handle, pin = self.iapp.FindFirstNetSymbolType(10, 1, names["-Q1"], 0)
        self.assertEqual((int(page), int(handle), int(pin)), (1, names["L1"], 0))
        self.assertEqual(int(self.iapp.FindFirstNetSymbolType(10, 1, names["-Q1"], 1)[1]), 0)
        self.iapp.GetActiveProject()

    def test_the_page_object_reads_the_title_set_by_set_page_title(self):
        self.active()
        self.assertTrue(bool(self.iapp.SetOleProject(int(self.iapp.GetActiveProject()))))
        page = self.page(1)
        self.iapp.SetPageTitle(1, "Set by the old interface")
        self.assertEqual(self.call(page, "IKvnFigure", "Get_Title"), "Set by the old interface")
        # And the page object's own put is what both read next.
        self.call(page, "IKvnFigure", "Set_Title", "Set by the page object")
        self.assertEqual(self.call(page, "IKvnFigure", "Get_Title"), "Set by the page object")
        self.iapp.SetPageTitle(1, "Set again")
        self.assertEqual(self.call(self.page(1), "IKvnFigure", "Get_Title"), "Set again")
        self.iapp.GetActiveProject()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
