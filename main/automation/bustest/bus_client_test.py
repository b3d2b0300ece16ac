#!/usr/bin/python3
"""The running program seen by an outside client (python3-dbus) on a private session bus: the
introspection of /Application equals the generated bus view, members and by-name calls answer,
a client killed while it holds wrappers leaves the server's wrapper count at its baseline, and
QuitEvent arrives; the introspection texts are those clients have always read (golden/).
Arguments: the program, the generated BusInterfaces.xml, the folder of the texts."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

PROGRAM, INTROSPECTION, GOLDEN = sys.argv[1], sys.argv[2], sys.argv[3]


def shipped_tools():
    """The tool programs a first start puts in the Tools menu: the program folder's module files
    that name a command."""
    folder = os.path.dirname(PROGRAM)
    count = 0
    for name in os.listdir(folder):
        if name.upper().endswith(".MIF"):
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                count += any(line.startswith("Cmd=") for line in f)
    return count
PREFIX = "org.mrlcad.Automation."
HANG_LIMIT_S = 300  # only bounds a hang


def wait_for(condition, loop_context=None):
    deadline = time.monotonic() + HANG_LIMIT_S
    while not condition():
        if time.monotonic() > deadline:
            return False
        if loop_context is not None:
            loop_context.iteration(False)
        time.sleep(0.01)
    return True


def interfaces(xml_text):
    """Each interface element as (name, canonical text of its methods and signals)."""
    out = {}
    for iface in ET.fromstring(xml_text).findall("interface"):
        name = iface.get("name")
        parts = []
        for child in iface:
            if child.tag not in ("method", "signal"):
                continue
            args = tuple((a.get("name"), a.get("type"), a.get("direction", "out" if child.tag == "signal" else "in"))
                         for a in child.findall("arg"))
            parts.append((child.tag, child.get("name"), args))
        out[name] = parts
    return out


class Program(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        cls.settings = tempfile.TemporaryDirectory()
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        cls.process = subprocess.Popen([PROGRAM, "/N:" + cls.settings.name], env=env)
        cls.bus = dbus.SessionBus()
        name = "org.mrlcad.Mrlcad.p%d" % cls.process.pid
        assert wait_for(lambda: cls.bus.name_has_owner(name)), "the program never took its bus name"
        cls.app = cls.bus.get_object(name, "/Application")
        cls.name = name

    @classmethod
    def tearDownClass(cls):
        if cls.process.poll() is None:
            cls.process.kill()
            cls.process.wait()

    def call(self, iface, member, *args, **keywords):
        return getattr(dbus.Interface(self.app, PREFIX + iface), member)(*args, **keywords)

    def test_1_introspection_equals_the_generated_view(self):
        seen = interfaces(self.app.Introspect(dbus_interface="org.freedesktop.DBus.Introspectable"))
        with open(INTROSPECTION) as f:
            generated = interfaces(f.read())
        for name in ["IKvnBase", "IKvnApplication", "IKvnApplication2", "IKvnApplication3"]:
            with self.subTest(name):
                self.assertIn(PREFIX + name, seen)
                self.assertEqual(seen[PREFIX + name], generated[PREFIX + name])
        self.assertIn(PREFIX + "Host", seen)

    def test_1a_introspection_is_the_text_clients_know(self):
        # Byte for byte; a changed interface brings new texts, read from the running program.
        for name, path in [("Application", "/Application"), ("App", "/App"), ("Nowhere", "/Nowhere")]:
            with self.subTest(path):
                seen = self.bus.get_object(self.name, path).Introspect(
                    dbus_interface="org.freedesktop.DBus.Introspectable")
                with open(os.path.join(GOLDEN, name + ".interfaces.xml"), encoding="utf-8") as f:
                    self.assertEqual(str(seen), f.read())

    def test_1b_a_handed_out_object_introspects_with_its_interfaces(self):
        # Introspection lists the interfaces of the object a call handed out, to its holder and
        # to any other client (a tool looking at it); only the holder may call it.
        path = self.call("IKvnApplication", "Get_Preferences")
        seen = interfaces(self.bus.get_object(self.name, path).Introspect(
            dbus_interface="org.freedesktop.DBus.Introspectable"))
        with open(INTROSPECTION) as f:
            generated = interfaces(f.read())
        self.assertIn(PREFIX + "IKvnApplicationPreferences", seen)
        self.assertEqual(seen[PREFIX + "IKvnApplicationPreferences"], generated[PREFIX + "IKvnApplicationPreferences"])
        self.assertIn(PREFIX + "Object", seen)
        # The desktop's own tools discover the same interfaces and members.
        for tool in (["busctl", "--user", "introspect", "--xml-interface", self.name, path],
                     ["gdbus", "introspect", "--session", "--xml", "--dest", self.name,
                      "--object-path", path]):
            with self.subTest(tool[0]):
                listed = interfaces(subprocess.run(tool, check=True, stdout=subprocess.PIPE,
                                                   text=True).stdout)
                self.assertEqual(listed[PREFIX + "IKvnApplicationPreferences"],
                                 generated[PREFIX + "IKvnApplicationPreferences"])
                self.assertIn(PREFIX + "IKvnBase", listed)
        other = subprocess.run([sys.executable, "-c", STRANGER, self.name, path], check=True,
                               stdout=subprocess.PIPE, text=True).stdout.splitlines()
        self.assertEqual(interfaces(other[0]), seen)
        self.assertEqual(other[1], "org.freedesktop.DBus.Error.UnknownObject")
        self.call("Host", "ReleaseObjects", dbus.Array([path], signature="o"))

    def test_2_members_and_by_name_calls(self):
        self.assertEqual(self.call("IKvnApplication", "LoadString", 63), "Name")
        result, handled = self.call("IKvnBase", "ExecuteByName", "Tools.Get_Count", dbus.Array([], signature="v"))
        self.assertTrue(handled)
        self.assertEqual(result, shipped_tools())
        result, handled = self.call("IKvnBase", "ExecuteByName", "Unknown", dbus.Int32(1, variant_level=1))
        self.assertFalse(handled)
        with self.assertRaises(dbus.DBusException) as caught:
            self.call("IKvnApplication", "Get_Dialogs", 1)
        self.assertEqual(caught.exception.get_dbus_name(), PREFIX + "Error.InvalidArgument")
        with self.assertRaises(dbus.DBusException) as caught:
            self.call("IKvnApplication", "LoadString", "wrong", signature="s")
        self.assertEqual(caught.exception.get_dbus_name(), PREFIX + "Error.InvalidArgument")
        self.assertEqual(self.call("IKvnApplication", "LoadString", 64), "Article")

    def test_3_a_killed_client_leaves_no_wrappers(self):
        baseline = int(self.call("Host", "WrapperCount"))
        child = subprocess.Popen([sys.executable, "-c", CHILD, self.name])
        self.assertEqual(child.wait(), -signal.SIGKILL)
        self.assertTrue(wait_for(lambda: int(self.call("Host", "WrapperCount")) == baseline))

    def test_4_quit_event(self):
        loop = GLib.MainLoop()
        heard = []
        self.bus.add_signal_receiver(lambda: heard.append(1), signal_name="QuitEvent",
                                     dbus_interface=PREFIX + "IKvnApplicationEvents", path="/Application")
        self.call("IKvnApplication", "Quit")
        self.assertTrue(wait_for(lambda: heard, loop.get_context()))
        self.assertEqual(self.process.wait(), 0)


# A client that takes wrappers and dies in the middle of a call.
CHILD = r'''
import os, signal, sys, dbus, dbus.mainloop.glib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
app = bus.get_object(sys.argv[1], "/Application")
iface = dbus.Interface(app, "org.mrlcad.Automation.IKvnApplication")
iface.Get_Preferences()
iface.Get_SymbolLibraryMenu()
iface.LoadString(1, reply_handler=lambda *a: None, error_handler=lambda *a: None)
os.kill(os.getpid(), signal.SIGKILL)
'''

# Another client introspecting a path handed out to the test (one line), then calling it.
STRANGER = r'''
import sys, dbus
held = dbus.SessionBus().get_object(sys.argv[1], sys.argv[2])
print(held.Introspect(dbus_interface="org.freedesktop.DBus.Introspectable").replace("\n", " "))
try:
    held.Get_LibraryFolder(0, dbus_interface="org.mrlcad.Automation.IKvnApplicationPreferences")
    print("answered")
except dbus.DBusException as e:
    print(e.get_dbus_name())
'''

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
