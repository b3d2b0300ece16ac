#!/usr/bin/python3
"""A script on the real program (offscreen, private session bus, python3-dbus): the drawing of
the sample project opened from the command line; its title, project data, a reference
designation, snaps and the zoom of its window set through the object model; a copy written by
SaveAs and read by a fresh program holds them. Arguments: the program, the sample project."""

import os
import sys
import unittest

import dbus

from program_script import ProgramScript, wait_for


class DrawingScript(ProgramScript):
    def drawing(self, doc=None):
        doc = doc or self.active()
        return self.obj(self.call(doc, "IKvnDocument", "Get_Drawing"))

    def test_1_system_variables_of_the_window_and_the_project(self):
        d = self.drawing()
        # The window has its zoom once it is first laid out, which can come after the bus name.
        self.assertTrue(wait_for(lambda: any(
            self.call(d, "IKvnDrawing", "Get_SystemVariable", "currentzoom"))))
        zoom = self.call(d, "IKvnDrawing", "Get_SystemVariable", "currentzoom")
        self.assertEqual(len(zoom), 4)
        self.call(d, "IKvnDrawing", "Set_SystemVariable", "CurrentZoom",
                  dbus.Array([dbus.Int32(v) for v in zoom], signature="i", variant_level=1))
        self.assertEqual(list(self.call(d, "IKvnDrawing", "Get_SystemVariable", "CurrentZoom")),
                         list(zoom))
        self.call(d, "IKvnDrawing", "Set_SystemVariable", "DiaNormalSnap",
                  dbus.Int32(5000, variant_level=1))
        self.assertEqual(self.call(d, "IKvnDrawing", "Get_SystemVariable", "DIANORMALSNAP"), 5000)
        with self.assertRaises(dbus.DBusException) as unknown:
            self.call(d, "IKvnDrawing", "Get_SystemVariable", "<UNKNOWN>")
        self.assertIn("Unknown system variable", str(unknown.exception))
        with self.assertRaises(dbus.DBusException) as syscmd:
            self.call(d, "IKvnDrawing", "Set_SystemVariable", "SysCmd",
                      dbus.String("MoveLinePoint 999 0 0 1 1", variant_level=1))
        self.assertIn("Error in SysCmd", str(syscmd.exception))

    def test_1b_a_pin_moved_as_a_status_point_takes_its_texts(self):
        pin, text = next((found for page in self.pages(self.active())
                          for found in self.pin_name_texts(page)), (None, None))
        self.assertIsNotNone(pin, "the sample has no pin with texts")
        x, y, z = self.call(pin, "IKvnStatusPoint", "GetXYZ")
        tx, ty, tz = self.call(text, "IKvnStatusPoint", "GetXYZ")
        self.call(pin, "IKvnStatusPoint", "SetXYZ", x + 1000, y, z)
        self.assertEqual(list(self.call(pin, "IKvnStatusPoint", "GetXYZ")), [x + 1000, y, z])
        self.assertEqual(list(self.call(text, "IKvnStatusPoint", "GetXYZ")), [tx + 1000, ty, tz])

    def signals(self):
        for page in self.pages(self.active()):
            for symbol in self.items(page, "IKvnPage", "Get_Symbols"):
                if self.call(symbol, "IKvnSymbol", "Get_SymbolType1") == 10:
                    yield symbol

    def test_1c_a_signal_takes_an_article_and_a_type_text(self):
        signal = next(self.signals(), None)
        self.assertIsNotNone(signal, "the sample has no signal")
        for member, value in [("Get_ArticleText", "ART-1"), ("Get_TypeText", "TYPE-1")]:
            with self.subTest(member=member):
                texts = self.obj(self.call(signal, "IKvnSymbol", "Get_SymbolTexts"))
                text = self.obj(self.call(texts, "IKvnSymbolTexts", member))
                self.assertEqual(self.call(text, "IKvnText", "Get_Text"), "")
                self.call(text, "IKvnText", "Set_Text", value)
                again = self.obj(self.call(texts, "IKvnSymbolTexts", member))
                self.assertEqual(self.call(again, "IKvnText", "Get_Text"), value)

    def test_2_changes_saved_and_read_by_a_fresh_program(self):
        doc = self.active()
        d = self.drawing(doc)
        self.call(d, "IKvnDrawing", "Set_Title", "Built by a script")
        index = self.call(d, "IKvnDrawing", "SetProjectData", "Script prompt", "42")
        self.assertEqual(self.call(d, "IKvnDrawing", "Get_ProjectUserData", index), "42")
        self.assertIn("Script prompt", list(self.call(d, "IKvnDrawing", "Get_ProjectAskData")))
        refs = self.obj(self.call(d, "IKvnDrawing", "Get_ReferenceDesignations"))
        self.call(refs, "IKvnReferenceDesignations", "Merge", 1, "+SCRIPT", "From a script")
        found = self.obj(self.call(refs, "IKvnReferenceDesignations", "FindByText", 1, "+SCRIPT"))
        self.assertEqual(self.call(found, "IKvnReferenceDesignation", "Get_Description"),
                         "From a script")
        copy = os.path.join(self.work, "Scripted.PRO")
        self.call(doc, "IKvnDocument", "SaveAs", copy)

        # A fresh program reads the copy (one program per settings folder: the first ends).
        self.process.kill()
        self.process.wait()
        fresh, name = self.start(copy)
        try:
            app = self.bus.get_object(name, "/Application")
            d2 = self.obj(self.call(self.active(app, name), "IKvnDocument", "Get_Drawing"), name)
            self.assertEqual(self.call(d2, "IKvnDrawing", "Get_Title"), "Built by a script")
            prompts = list(self.call(d2, "IKvnDrawing", "Get_ProjectAskData"))
            self.assertEqual(self.call(d2, "IKvnDrawing", "Get_ProjectUserData",
                                       prompts.index("Script prompt")), "42")
            refs2 = self.bus.get_object(
                name, self.call(d2, "IKvnDrawing", "Get_ReferenceDesignations"))
            found2 = self.call(refs2, "IKvnReferenceDesignations", "FindByText", 1, "+SCRIPT")
            self.assertNotEqual(found2, "/")
            self.assertEqual(self.call(self.bus.get_object(name, found2),
                                       "IKvnReferenceDesignation", "Get_Description"),
                             "From a script")
            self.assertEqual(
                self.call(d2, "IKvnDrawing", "Get_SystemVariable", "DiaNormalSnap"), 5000)
        finally:
            fresh.kill()
            fresh.wait()


if __name__ == "__main__":
    ProgramScript.PROGRAM, ProgramScript.SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
