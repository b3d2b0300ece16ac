#!/usr/bin/python3
"""A tool client without user interface on a private session bus: it hides the running program's
main window (the Application's Visible) and calls /App members whose routines have messages (a
missing project file, a save into a missing folder, a missing header file, the close of a changed
project). Each answers at once instead of waiting on a box nobody sees (a question gets its default
answer), and the program's log names the member with the message; so does a refused turn of a
symbol held by its wires, whose successful reply cannot. Arguments: the program."""

import os
import shutil
import sys
import unittest

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "model",
                                "bustest"))
from program_script import PREFIX, ProgramScript, wait_for  # noqa: E402

SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "data",
                      "Samples", "MotorStarter.PRO")


def logged(path, member):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line for line in f if ("IApp.%s: " % member) in line]


class HiddenClient(ProgramScript):
    PROGRAM = sys.argv[1]

    @classmethod
    def setUpClass(cls):
        # The program on no project, its log kept.
        cls.prepare()
        cls.start_logged()
        cls.application = dbus.Interface(cls.bus.get_object(cls.name, "/Application"),
                                         PREFIX + "IKvnApplication")
        cls.app = dbus.Interface(cls.bus.get_object(cls.name, "/App"), PREFIX + "IApp")

    def logged(self, member):
        return logged(self.log, member)

    def test_members_with_messages_answer_their_soft_fail_values(self):
        self.application.Set_Visible(False)
        project = os.path.join(self.work, "Main.PRO")
        handle = int(self.app.CreateProject("Title", project))
        self.assertNotEqual(handle, 0)
        missing = os.path.join(self.work, "Missing.PRO")
        self.assertEqual(int(self.app.OpenProject(missing)), 0)
        self.assertTrue(any("Missing.PRO" in line for line in self.logged("OpenProject")))
        # No current project is left; the created one is found again.
        self.assertEqual(int(self.app.GetActiveProject()), handle)
        self.app.SaveWorkFile(handle, os.path.join(self.work, "missing", "Copy.PRO"))
        self.assertTrue(self.logged("SaveWorkFile"))
        self.assertFalse(os.path.exists(os.path.join(self.work, "missing")))
        # The header check reads its file with the reader's messages off: nothing to tell.
        self.assertFalse(bool(self.app.PlaceHeader(0, os.path.join(self.work, "NoHeader.SYM"))))
        self.assertFalse(self.logged("PlaceHeader"))
        # The program still answers, and the project keeps its name.
        self.assertEqual(str(self.app.GetProjectName()), project)

    def test_close_answers_the_save_question_with_its_default(self):
        self.application.Set_Visible(False)
        # A new project has no file chosen for it: the close is refused, the changes stay.
        new = int(self.app.CreateProject("Title", os.path.join(self.work, "New.PRO")))
        self.app.NewPage(1)  # one beyond the last page: a page is added
        self.app.FileNotSaved(-1)
        self.app.CloseProject(new, True)
        self.assertTrue(any("New.PRO" in line for line in self.logged("CloseProject")))
        self.assertTrue(bool(self.app.SetOleProject(new)))
        self.assertEqual(int(self.app.GetPageCount()), 2)
        # A named one is saved (the default Yes) and closes.
        named = os.path.join(self.work, "Named.PRO")
        self.app.SaveWorkFile(new, named)
        self.assertTrue(os.path.exists(named))
        self.app.CloseProject(new, False)
        self.assertFalse(bool(self.app.SetOleProject(new)))
        handle = int(self.app.OpenProject(named))
        self.assertNotEqual(handle, 0)
        self.app.NewPage(2)
        self.app.FileNotSaved(-1)
        self.app.CloseProject(handle, True)
        self.assertTrue(any("Named.PRO" in line for line in self.logged("CloseProject")))
        self.assertFalse(bool(self.app.SetOleProject(handle)))
        again = int(self.app.OpenProject(named))
        self.assertNotEqual(again, 0)
        self.assertEqual(int(self.app.GetPageCount()), 3)
        self.app.CloseProject(again, False)


class WiredTurn(ProgramScript):
    PROGRAM = sys.argv[1]

    @classmethod
    def setUpClass(cls):
        # The program on a copy of the shipped sample, its log kept.
        cls.prepare()
        cls.project = os.path.join(cls.work, os.path.basename(SAMPLE))
        shutil.copy(SAMPLE, cls.project)
        cls.log = os.path.join(cls.work, "program.log")
        with open(cls.log, "wb") as log:
            cls.process, cls.name = cls.start(cls.project, log=log)
        cls.app = dbus.Interface(cls.bus.get_object(cls.name, "/App"), PREFIX + "IApp")
        assert wait_for(lambda: int(cls.app.GetPageCount()) > 0)

    def pins(self, page, symbol):
        return [tuple(int(v) for v in self.app.GetSymbolConnectionPosRel(page, symbol, i))
                for i in range(int(self.app.GetSymbolConnectionCount(page, symbol)))]

    def test_a_wired_symbol_keeps_its_pins_and_the_log_says_why(self):
        # Every -K1 of the sample given a quarter turn: the ones with pins are held by wires and
        # keep their pins where they were, and the log names the reason for each; the cabinet's
        # (no pins, no wires) turns without a word.
        refused = free = 0
        for page in range(int(self.app.GetPageCount())):
            for index in range(int(self.app.GetSymbolCount(page))):
                symbol = int(self.app.GetSymbolHandle(page, index))
                if not str(self.app.GetSymbolText(page, symbol)[0]).endswith("-K1"):
                    continue
                before, told = self.pins(page, symbol), len(logged(self.log, "RotateSymbol"))
                self.app.RotateSymbol(page, symbol, 900)
                reasons = logged(self.log, "RotateSymbol")[told:]
                if before:
                    refused += 1
                    self.assertEqual(len(reasons), 1)
                    self.assertIn("connected lines", reasons[0])
                    self.assertEqual(self.pins(page, symbol), before)
                else:
                    free += 1
                    self.assertEqual(reasons, [])
        self.assertGreater(refused, 0)
        self.assertEqual(free, 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
