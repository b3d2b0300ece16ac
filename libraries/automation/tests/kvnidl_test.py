#!/usr/bin/env python3
"""The interface compiler: its output for a small library against golden files, the lock check
and the declaration errors. MRL_UPDATE_GOLDEN=1 rewrites the golden files."""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import kvnidl  # noqa: E402

FIXTURE = os.path.join(HERE, "fixture")
GOLDEN = os.path.join(HERE, "golden")


def copy_fixture():
    folder = tempfile.mkdtemp()
    for f in os.listdir(FIXTURE):
        shutil.copy(os.path.join(FIXTURE, f), folder)
    return folder


class Generate(unittest.TestCase):
    def test_output_matches_golden(self):
        out = tempfile.mkdtemp()
        kvnidl.generate(FIXTURE, out, ["abi", "server", "bus"])
        names = ["Things.h", "ThingsSafe.h", "ThingsServer.h", "ThingsLate.h", "ThingsProxy.h",
                 "BusTables.cpp",
                 "Forward.h", "BusInterfaces.xml", "mrlcad.TLB"]
        for name in names:
            text = open(os.path.join(out, name), encoding="utf-8").read()
            golden = os.path.join(GOLDEN, name + ".golden")
            if os.environ.get("MRL_UPDATE_GOLDEN"):
                open(golden, "w", encoding="utf-8").write(text)
            with self.subTest(name=name):
                self.assertEqual(open(golden, encoding="utf-8").read(), text)

    def test_slots_and_dispids_follow_declaration_order(self):
        lib = kvnidl.load(FIXTURE)
        thing2 = lib.interfaces["IThing2"]
        # IDispatch ends at slot 6; IThing has four members, so IThing2 starts at 11.
        self.assertEqual(kvnidl.base_slot(lib, lib.interfaces["IThing"]), 7)
        self.assertEqual(kvnidl.base_slot(lib, thing2), 11)
        self.assertEqual(kvnidl.base_slot(lib, lib.interfaces["IPlain"]), 3)
        self.assertEqual(kvnidl.dispid(lib, thing2, 0), 5)

    def test_single_is_a_four_byte_real_and_both_reals_travel_as_doubles(self):
        lib = kvnidl.load(FIXTURE)
        # A Single parameter taken as a double would shift every later argument in the ABI.
        self.assertEqual(kvnidl.cpp_type(lib, "Single", False, False), "float")
        self.assertEqual(kvnidl.cpp_type(lib, "Date", True, True), "double&")
        self.assertEqual([kvnidl.bus_sig(lib, t) for t in ("Single", "Date")], ["d", "d"])

    def test_draft_types_fall_back_and_stay_off_the_lock(self):
        lib = kvnidl.load(FIXTURE)
        self.assertEqual(lib.interfaces["IUnsure"].members[0].params[0].type, "OleVariant")
        self.assertFalse(any(line.startswith("IUnsure") for line in kvnidl.lock_lines(lib)))


class Lock(unittest.TestCase):
    def setUp(self):
        self.folder = copy_fixture()
        lib = kvnidl.load(self.folder)
        self.lock = "\n".join(kvnidl.lock_lines(lib))

    def edit(self, old, new):
        path = os.path.join(self.folder, "Things.idl")
        text = open(path).read()
        self.assertIn(old, text)
        open(path, "w").write(text.replace(old, new))
        return kvnidl.check_lock(kvnidl.load(self.folder), self.lock)

    def test_unchanged_passes(self):
        self.assertEqual(kvnidl.check_lock(kvnidl.load(self.folder), self.lock), [])

    def test_changes_of_a_published_interface_fail(self):
        cases = [
            ("swapped slots", "    propget Name(retval BSTR Value);\n    propput Name(BSTR Value);",
             "    propput Name(BSTR Value);\n    propget Name(retval BSTR Value);"),
            ("changed type", "propget Item(Integer Index", "propget Item(Cardinal Index"),
            ("new member", "method Count(retval Cardinal Value);",
             "method Count(retval Cardinal Value);\n    method Extra();"),
            ("new iid", "0A000000-0000-0000-0000-000000000002", "0A000000-0000-0000-0000-000000000009"),
            ("made a draft", "interface IThing2", "draft interface IThing2"),
            ("event argument", "Asked(WordBool Can)", "Asked(Integer Can)"),
        ]
        for label, old, new in cases:
            with self.subTest(label):
                self.setUp()
                errors = self.edit(old, new)
                self.assertTrue(errors, label)
                self.assertTrue(all("IThing" in e for e in errors), errors)

    def test_new_interface_and_draft_changes_pass(self):
        self.assertEqual(self.edit("draft interface IUnsure : IThing2 {0A000000-0000-0000-0000-000000000005}\n{",
                                   "interface IThing3 : IThing2 {0A000000-0000-0000-0000-000000000006}\n{\n"
                                   "    method More();\n}\n\ndraft interface IUnsure : IThing2 "
                                   "{0A000000-0000-0000-0000-000000000005}\n{\n    method Other();"), [])


class Errors(unittest.TestCase):
    def test_bad_declarations_name_their_fault(self):
        cases = [
            ("unknown type", "method Count(retval Cardinal Value);", "method Count(retval Widget Value);",
             "unknown type Widget"),
            ("shared id", "0A000000-0000-0000-0000-000000000002", "0A000000-0000-0000-0000-000000000001",
             "share the id"),
            ("retval not last", "method Move(TPoint To, out TPoint Was, retval WordBool Value);",
             "method Move(retval WordBool Value, TPoint To);", "one retval, last"),
            ("unreadable", "propget Name(retval BSTR Value);", "propget Name(retval BSTR Value;",
             "bad member"),
            ("event out", "Asked(WordBool Can)", "Asked(out WordBool Can)", "values, not out"),
        ]
        for label, old, new, message in cases:
            with self.subTest(label):
                folder = copy_fixture()
                path = os.path.join(folder, "Things.idl")
                text = open(path).read()
                open(path, "w").write(text.replace(old, new))
                with self.assertRaises(kvnidl.IdlError) as caught:
                    kvnidl.load(folder)
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
