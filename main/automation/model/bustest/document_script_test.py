#!/usr/bin/python3
"""A script on the real program (offscreen, private session bus, python3-dbus): the sample
project opened from the command line is the active document; the documents page through the
collection interface; an undo bracket, the selection state, a copy written by SaveAs that a fresh
open reads, and the document of a closed window. Arguments: the program, the sample project."""

import os
import shutil
import sys
import unittest

import dbus

from program_script import PREFIX, ProgramScript


class DocumentScript(ProgramScript):
    def test_1_the_sample_is_the_active_document(self):
        doc = self.active()
        self.assertEqual(os.path.basename(str(self.call(doc, "IKvnDocument", "Get_FileName"))),
                         "MotorStarter.PRO")
        self.assertFalse(self.call(doc, "IKvnDocument", "Get_IsNewFile"))
        again = self.active()
        self.assertTrue(self.call(doc, "IKvnDocument2", "IsSameObject", again))

    def test_2_documents_page_through_the_collection(self):
        self.active()
        docs = self.obj(self.call(self.app, "IKvnApplication", "Get_Documents"))
        self.assertEqual(self.call(docs, "IKvnDocuments", "Get_Count"), 1)
        self.assertEqual(self.call(docs, "Collection", "Count"), 1)
        page = self.call(docs, "Collection", "Range", 0, 1000)
        self.assertEqual(len(page), 1)
        self.assertEqual(self.call(self.obj(page[0]), "IKvnDocument", "Get_FileName"),
                         self.call(self.active(), "IKvnDocument", "Get_FileName"))
        with self.assertRaises(dbus.DBusException) as refused:
            self.call(docs, "Collection", "Range", 0, 1001)
        self.assertEqual(refused.exception.get_dbus_name(), PREFIX + "Error.InvalidArgument")

    def test_3_undo_bracket_and_selection_state(self):
        doc = self.active()
        self.call(doc, "IKvnDocument", "BeginUndo", "Script")
        self.call(doc, "IKvnDocument", "EndUndo")
        status = self.obj(self.call(doc, "IKvnDocument", "Get_SelectStatus"))
        self.call(status, "IKvnSelectStatus", "Clear")
        area = self.obj(self.call(status, "IKvnSelectStatus", "Get_CurArea"))
        self.assertTrue(self.call(area, "IKvnSelectionArea", "Get_IsEmpty"))
        with self.assertRaises(dbus.DBusException) as nil:
            self.call(doc, "IKvnDocument", "Select", dbus.ObjectPath("/"), dbus.ObjectPath("/"), "")
        self.assertIn("Page cannot be NULL", str(nil.exception))

    def wired_symbol_texts(self, doc):
        """A pin's name text and a wire's name text of the sample's page 2."""
        page = self.pages(doc)[1]
        found = {"pin": next(self.pin_name_texts(page))[1]}
        for line in self.items(page, "IKvnFigure", "Get_Lines"):
            texts = self.call(line, "IKvnLine", "Get_LineTexts")
            if texts != "/":
                found["wire"] = self.obj(self.call(self.obj(texts), "IKvnSymbolTexts",
                                                   "Get_NameText"))
                break
        return found

    def test_3b_undo_takes_back_pin_and_wire_texts_set_in_the_bracket(self):
        doc = self.active()
        texts = self.wired_symbol_texts(doc)
        self.assertEqual(sorted(texts), ["pin", "wire"])
        for kind, text in texts.items():
            with self.subTest(kind=kind):
                before = self.call(text, "IKvnText", "Get_Text")
                self.call(doc, "IKvnDocument", "BeginUndo", "Script")
                try:
                    self.call(text, "IKvnText", "Set_Text", "SCRIPTED")
                finally:
                    self.call(doc, "IKvnDocument", "EndUndo")
                self.assertEqual(self.call(text, "IKvnText", "Get_Text"), "SCRIPTED")
                self.call(doc, "IKvnDocument", "Undo")
                self.assertEqual(self.call(text, "IKvnText", "Get_Text"), before)

    def test_3c_an_undo_the_command_table_refuses_is_an_error(self):
        doc = self.active()
        iapp = dbus.Interface(self.obj("/App"), PREFIX + "IApp")
        undo = int(iapp.GetFunctionID("EditUndo"))
        self.assertGreater(undo, 0)
        text = self.wired_symbol_texts(doc)["pin"]
        before = self.call(text, "IKvnText", "Get_Text")
        self.call(doc, "IKvnDocument", "BeginUndo", "Script")
        self.call(text, "IKvnText", "Set_Text", "KEPT")
        self.call(doc, "IKvnDocument", "EndUndo")
        iapp.FunctionEnable(undo, False)
        try:
            with self.assertRaises(dbus.DBusException) as refused:
                self.call(doc, "IKvnDocument", "Undo")
            self.assertIn("undo", str(refused.exception).lower())
            self.assertEqual(self.call(text, "IKvnText", "Get_Text"), "KEPT")
        finally:
            iapp.FunctionEnable(undo, True)
        self.call(doc, "IKvnDocument", "Undo")
        self.assertEqual(self.call(text, "IKvnText", "Get_Text"), before)

    def test_4_save_as_writes_a_copy_a_fresh_open_reads(self):
        doc = self.active()
        name = self.call(doc, "IKvnDocument", "Get_FileName")
        saved = self.call(doc, "IKvnDocument", "Get_Saved")
        copy = os.path.join(self.work, "Copy.PRO")
        self.call(doc, "IKvnDocument", "SaveAs", copy)
        self.assertGreater(os.path.getsize(copy), 0)
        self.assertEqual(self.call(doc, "IKvnDocument", "Get_FileName"), name)
        self.assertEqual(self.call(doc, "IKvnDocument", "Get_Saved"), saved)
        docs = self.obj(self.call(self.app, "IKvnApplication", "Get_Documents"))
        opened = self.obj(self.call(docs, "IKvnDocuments", "Open", copy))
        self.assertEqual(self.call(docs, "IKvnDocuments", "Get_Count"), 2)
        self.call(opened, "IKvnDocument", "Close", False, "")
        with self.assertRaises(dbus.DBusException) as closed:
            self.call(opened, "IKvnDocument", "Get_FileName")
        self.assertIn("Corresponding Kvn object is NIL", str(closed.exception))

    def test_5_closing_a_tools_project_gives_back_the_one_active_before(self):
        # A tool opens a project of its own, fails and closes it: the project the user worked
        # in is active again, not the first one opened.
        docs = self.obj(self.call(self.app, "IKvnApplication", "Get_Documents"))
        opened = []
        for name in ["Worked.PRO", "Tool.PRO"]:
            path = os.path.join(self.work, name)
            shutil.copy(self.SAMPLE, path)
            opened.append(self.obj(self.call(docs, "IKvnDocuments", "Open", path)))
        worked, tool = opened
        try:
            self.call(tool, "IKvnDocument", "Close", False, "")
            self.assertEqual(os.path.basename(self.call(self.active(), "IKvnDocument",
                                                        "Get_FileName")), "Worked.PRO")
        finally:
            self.call(worked, "IKvnDocument", "Close", False, "")


if __name__ == "__main__":
    ProgramScript.PROGRAM, ProgramScript.SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
