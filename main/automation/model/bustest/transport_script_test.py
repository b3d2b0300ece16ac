#!/usr/bin/python3
"""The bus transport seen by outside clients (python3-dbus) on the real program with the sample
project: plain values, out-parameters and records answer; eight clients at once, one of them
misbehaving (a wrong signature, unknown paths and members, a text of 10 MB, the nil path, a
client gone in the middle of a call, on the bus and on the peer socket), and the others get
every answer right while the program keeps running. Arguments: the program, the sample project."""

import os
import subprocess
import sys
import unittest

import dbus

from program_script import PREFIX, ProgramScript

GOOD_CLIENTS = 7
CALLS = 200

# A client that makes many calls and checks each answer.
GOOD = r'''
import sys, dbus
bus = dbus.SessionBus()
app = dbus.Interface(bus.get_object(sys.argv[1], "/Application"), "org.mrlcad.Automation.IKvnApplication")
app3 = dbus.Interface(bus.get_object(sys.argv[1], "/Application"), "org.mrlcad.Automation.IKvnApplication3")
page = int(sys.argv[2])
for k in range(int(sys.argv[3])):
    assert app.LoadString(63) == "Name"
    assert int(app3.Get_SystemCodePage()) == page
'''

# A client gone with a call unanswered: a large call sent, the process ended at once.
GONE = r'''
import os, sys, dbus, dbus.mainloop.glib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
if sys.argv[1] == "bus":
    connection = dbus.SessionBus()
    target = connection.get_object(sys.argv[2], "/Application", introspect=False)
else:
    connection = dbus.connection.Connection(sys.argv[2])
    target = connection.get_object(None, "/Application", introspect=False)
iface = dbus.Interface(target, "org.mrlcad.Automation.IKvnBase")
iface.ExecuteByName("Tools.Get_Count", dbus.Array(["x" * 100000] * 20, signature="s", variant_level=1),
                    reply_handler=lambda *a: None, error_handler=lambda *a: None)
connection.flush()
os._exit(0)
'''


class TransportScript(ProgramScript):
    def app_iface(self, name):
        return dbus.Interface(self.app, PREFIX + name)

    def first_symbol_page(self):
        doc = self.active()
        drawing = self.obj(self.call(doc, "IKvnDocument", "Get_Drawing"))
        pages = self.obj(self.call(drawing, "IKvnDrawing", "Get_Pages"))
        for path in self.call(pages, "Collection", "Range", 0, 1000):
            page = self.obj(path)
            symbols = self.obj(self.call(page, "IKvnPage", "Get_Symbols"))
            if self.call(symbols, "Collection", "Count") > 0:
                return page, self.obj(self.call(symbols, "Collection", "Range", 0, 1)[0])
        self.fail("the sample has no page with symbols")

    def test_1_plain_values_out_parameters_and_records(self):
        code_page = self.app_iface("IKvnApplication3").Get_SystemCodePage()
        self.assertIsInstance(code_page, dbus.Int32)
        self.assertGreater(int(code_page), 0)
        page, symbol = self.first_symbol_page()
        # A record as the result, and as an out-parameter.
        rect = self.call(page, "IKvnPage", "PageRect", 0)
        self.assertIsInstance(rect, dbus.Struct)
        self.assertEqual([type(v) for v in rect], [dbus.Int32] * 4)
        bounds = self.call(symbol, "IKvnSymbol", "GetRect", 0)
        self.assertIsInstance(bounds, dbus.Struct)
        self.assertEqual([type(v) for v in bounds], [dbus.Int32] * 4)
        # Out-parameters in order; the place is the record's position.
        x, y, z = self.call(symbol, "IKvnStatusPoint", "GetXYZ")
        position = self.call(symbol, "IKvnSymbol", "Get_Position")
        self.assertEqual((int(x), int(y), int(z)), tuple(int(v) for v in position))

    def refused(self, name, call):
        with self.assertRaises(dbus.DBusException) as caught:
            call()
        self.assertEqual(caught.exception.get_dbus_name(), name)
        return caught.exception

    def misbehave(self, connection, service):
        target = connection.get_object(service, "/Application", introspect=False)
        app = dbus.Interface(target, PREFIX + "IKvnApplication")
        base = dbus.Interface(target, PREFIX + "IKvnBase")
        self.refused(PREFIX + "Error.InvalidArgument",
                     lambda: app.LoadString("63", signature="s"))
        self.refused(PREFIX + "Error.InvalidArgument",
                     lambda: app.LoadString(63, 64, signature="ii"))
        for path in ["/Nowhere", "/w/4294967295", "/o/1", "/"]:
            self.refused("org.freedesktop.DBus.Error.UnknownObject",
                         lambda: dbus.Interface(connection.get_object(service, path, introspect=False),
                                                PREFIX + "IKvnApplication").LoadString(63))
        self.refused("org.freedesktop.DBus.Error.UnknownMethod",
                     lambda: dbus.Interface(target, PREFIX + "IKvnApplication").NoSuchMember())
        self.refused("org.freedesktop.DBus.Error.UnknownMethod",
                     lambda: dbus.Interface(target, PREFIX + "NoSuchInterface").LoadString(63))
        # 10 MB of text is refused whole before the object sees any of it.
        error = self.refused(PREFIX + "Error.InvalidArgument",
                             lambda: base.ExecuteByName("x" * (10 * 1024 * 1024), dbus.Int32(1, variant_level=1)))
        self.assertIn("bytes", str(error))
        # The nil path where an object is expected is nothing, not a failure.
        self.assertFalse(base.IsSameObject(dbus.ObjectPath("/")))
        # An object path of another client's wrapper is refused.
        self.refused(PREFIX + "Error.InvalidArgument",
                     lambda: base.IsSameObject(dbus.ObjectPath("/w/4294967295")))

    def test_2_eight_clients_one_misbehaving(self):
        code_page = int(self.app_iface("IKvnApplication3").Get_SystemCodePage())
        good = [subprocess.Popen([sys.executable, "-c", GOOD, self.name, str(code_page), str(CALLS)])
                for _ in range(GOOD_CLIENTS)]
        self.misbehave(self.bus, self.name)
        peer_address = str(self.app_iface("Host").PeerAddress())
        peer = dbus.connection.Connection(peer_address)
        self.misbehave(peer, None)
        peer.close()
        for kind, where in [("bus", self.name), ("peer", peer_address)]:
            gone = subprocess.Popen([sys.executable, "-c", GONE, kind, where])
            self.assertEqual(gone.wait(), 0)
        self.assertEqual([c.wait() for c in good], [0] * GOOD_CLIENTS)
        self.assertEqual(self.app_iface("IKvnApplication").LoadString(63), "Name")
        self.assertIsNone(self.process.poll())


if __name__ == "__main__":
    ProgramScript.PROGRAM, ProgramScript.SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
