#!/usr/bin/python3
"""A script on the real program (offscreen, private session bus, python3-dbus): from the
application to the active document and its selection; lines of a page selected by a filter of
their handles while a "SelectionChanged" listener hears it; their pen and a text changed inside
one undo bracket, which one undo of the program takes back; stale, random and wrong-kind ids
refused without harm. Arguments: the program, the sample project."""

import random
import sys
import time
import unittest

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

import program_script
from program_script import PREFIX, ProgramScript

# Signals need a main loop; the calls stay blocking.
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)

LISTENER_MSG = 0x8765
NEW_PEN = 5
NEW_TEXT = "Changed by a script"


def pump_until(condition):
    context = GLib.MainContext.default()

    def pumped():
        while context.pending():
            context.iteration(False)
        return condition()
    deadline = time.monotonic() + program_script.HANG_LIMIT_S
    while not pumped():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


class SelectionScript(ProgramScript):
    def items(self, collection):
        count = self.call(collection, "Collection", "Count")
        paths = []
        for start in range(0, count, 1000):
            paths += self.call(collection, "Collection", "Range", start, 1000)
        return [self.obj(p) for p in paths]

    def page_with_lines_and_texts(self, doc):
        drawing = self.obj(self.call(doc, "IKvnDocument", "Get_Drawing"))
        pages = self.obj(self.call(drawing, "IKvnDrawing", "Get_Pages"))
        for page in self.items(pages):
            lines = self.obj(self.call(page, "IKvnFigure", "Get_Lines"))
            texts = self.obj(self.call(page, "IKvnFigure", "Get_Texts"))
            if (self.call(lines, "Collection", "Count") >= 3
                    and self.call(texts, "Collection", "Count") >= 1):
                return drawing, page, lines, texts
        self.fail("the sample has no page with lines and texts")

    def fingerprint(self, lines, texts):
        """What one undo step of the program covers: every text's content and place, every
        line's points."""
        shape = []
        for line in self.items(lines):
            points = self.obj(self.call(line, "IKvnLine", "Get_Points"))
            shape.append(tuple(tuple(self.call(p, "IKvnStatusPoint", "GetXYZ"))
                               for p in self.items(points)))
        words = [(str(self.call(t, "IKvnText", "Get_Text")),
                  tuple(self.call(t, "IKvnStatusPoint", "GetXYZ"))) for t in self.items(texts)]
        return shape, words

    def pens(self, lines):
        return [int(self.call(line, "IKvnLine", "Get_PenColor")) for line in self.items(lines)]

    def test_1_application_to_document_to_selection(self):
        doc = self.active()
        status = self.obj(self.call(doc, "IKvnDocument", "Get_SelectStatus"))
        self.call(status, "IKvnSelectStatus", "Clear")
        area = self.obj(self.call(status, "IKvnSelectStatus", "Get_CurArea"))
        self.assertTrue(self.call(area, "IKvnSelectionArea", "Get_IsEmpty"))
        # Nothing current: nil, not a wrapper around nothing.
        for member in ["Get_CurLine", "Get_CurSymbol", "Get_CurText", "Get_CurArc",
                       "Get_CurConnection"]:
            with self.subTest(member):
                self.assertEqual(self.call(status, "IKvnSelectStatus", member), "/")

    def test_2_filter_selection_heard_and_one_undo_step(self):
        doc = self.active()
        drawing, page, lines, texts = self.page_with_lines_and_texts(doc)
        self.call(doc, "IKvnDocument", "Set_ActivePage", page)
        ids = [int(i) for i in self.call(lines, "Collection", "Ids")]
        chosen = ids[:3]

        host = dbus.Interface(self.app, PREFIX + "Host")
        token = int(host.RegisterReceiver("SelectionScript", "Listener"))
        heard = []
        self.bus.add_signal_receiver(
            lambda t, msg, w, l: heard.append((int(t), int(msg), int(w), int(l))),
            signal_name="Message", dbus_interface=PREFIX + "Receiver", path="/Receiver")
        self.call(drawing, "IKvnDrawing3", "AddEventListenerWM", "SelectionChanged", dbus.UInt32(token),
                  LISTENER_MSG)

        before = self.fingerprint(lines, texts)
        pens_before = self.pens(lines)
        # Capital keyword and blanks inside, as a client may write it.
        self.call(doc, "IKvnDocument", "Select", page, dbus.ObjectPath("/"),
                  "LINE.HANDLE IN ( %s )" % " , ".join(str(i) for i in chosen))
        self.assertTrue(pump_until(lambda: any(h[1] == LISTENER_MSG for h in heard)))
        got = [h for h in heard if h[1] == LISTENER_MSG][0]
        self.assertEqual(got[0], token)
        self.assertNotEqual(got[2], 0)  # the sender's id, never an address
        self.assertEqual(got[3], 0)

        status = self.obj(self.call(doc, "IKvnDocument", "Get_SelectStatus"))
        area = self.obj(self.call(status, "IKvnSelectStatus", "Get_CurArea"))
        selected = self.obj(self.call(area, "IKvnFigure", "Get_Lines"))
        self.assertEqual(sorted(int(i) for i in self.call(selected, "Collection", "Ids")),
                         sorted(chosen))

        self.call(doc, "IKvnDocument", "BeginUndo", "Script")
        for line in self.items(selected):
            self.call(line, "IKvnLine", "Set_PenColor", NEW_PEN)
        first_text = self.items(texts)[0]
        self.call(first_text, "IKvnText", "Set_Text", NEW_TEXT)
        self.call(doc, "IKvnDocument", "EndUndo")
        self.assertEqual(self.call(first_text, "IKvnText", "Get_Text"), NEW_TEXT)
        changed = self.pens(lines)
        self.assertEqual([changed[ids.index(i)] for i in chosen], [NEW_PEN] * len(chosen))
        self.assertNotEqual(self.fingerprint(lines, texts), before)

        self.call(doc, "IKvnDocument", "Undo")
        self.assertEqual(self.fingerprint(lines, texts), before)
        # A pen put records no undo item (only text changes do): the pens stay.
        self.assertEqual(self.pens(lines), changed)
        self.assertNotEqual(changed, pens_before)

        self.call(drawing, "IKvnDrawing3", "RemoveEventListenersWM", dbus.UInt32(token))
        # What the undo and the bracket posted came before that answer.
        pump_until(lambda: True)
        heard.clear()
        self.call(status, "IKvnSelectStatus", "Clear")
        self.call(doc, "IKvnDocument", "Select", page, dbus.ObjectPath("/"),
                  "line.handle in (%d)" % chosen[0])
        # A round trip after the selection: a signal sent before its answer has arrived.
        self.call(doc, "IKvnDocument", "Get_FileName")
        pump_until(lambda: True)
        self.assertEqual([h for h in heard if h[1] == LISTENER_MSG], [])

    def test_3_stale_random_and_wrong_kind_ids_are_refused(self):
        doc = self.active()
        _, page, lines, texts = self.page_with_lines_and_texts(doc)
        text_id = int(self.call(texts, "Collection", "Ids")[0])
        added = self.obj(self.call(lines, "IKvnLines", "Add"))
        stale_id = int(self.call(added, "IKvnLine", "Get_LineHandle"))
        self.call(added, "IKvnLine", "Delete")
        line_ids = set(int(i) for i in self.call(lines, "Collection", "Ids"))
        rng = random.Random(76)
        randoms = [i for i in (rng.randrange(1, 2**31) for _ in range(20))
                   if i not in line_ids and i != text_id][:5]

        for wrong in [text_id, stale_id] + randoms:
            with self.assertRaises(dbus.DBusException) as refused:
                self.call(doc, "IKvnDocument", "Select", page, dbus.ObjectPath("/"),
                          "line.handle in (%d)" % wrong)
            self.assertIn("Line(handle:%d) not found" % wrong, str(refused.exception))
        with self.assertRaises(dbus.DBusException) as nil:
            self.call(added, "IKvnLine", "Get_PenColor")
        self.assertIn("Corresponding Kvn object is NIL", str(nil.exception))
        for path in ["/o/%d" % i for i in [stale_id] + randoms] + ["/o/%d" % text_id]:
            with self.assertRaises(dbus.DBusException):
                self.call(self.obj(path), "IKvnLine", "Get_PenColor")
        # Paged items released in one message: only the caller's own wrappers go.
        host = dbus.Interface(self.app, PREFIX + "Host")
        baseline = int(host.WrapperCount())
        paged = self.call(texts, "Collection", "Range", 0, 1000)
        self.assertEqual(int(host.WrapperCount()), baseline + len(paged))
        host.ReleaseObjects(dbus.Array(list(paged) + [dbus.ObjectPath("/w/999999"),
                                                      dbus.ObjectPath("/Application")],
                                       signature="o"))
        self.assertEqual(int(host.WrapperCount()), baseline)
        # Still serving, its lines untouched.
        self.assertEqual(set(int(i) for i in self.call(lines, "Collection", "Ids")), line_ids)
        self.assertEqual(self.process.poll(), None)


if __name__ == "__main__":
    ProgramScript.PROGRAM, ProgramScript.SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
