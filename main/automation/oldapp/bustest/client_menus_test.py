#!/usr/bin/python3
"""A plan client of the running program under Xvfb on a private session bus (python3-dbus):
it reads the connection list row by row, adds a tool button and a menu item whose
click (xdotool) reaches its receiver, and shows two message boxes, answered in order.
Arguments: the program, the folder of the sample symbols, optionally a folder for screenshots."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

PROGRAM, SYMBOLS = sys.argv[1], sys.argv[2]
SHOTS = sys.argv[3] if len(sys.argv) > 3 else ""
IAPP = "org.mrlcad.Automation.IApp"
HANG_LIMIT_S = int(os.environ.get("HANG_LIMIT_S", "300"))  # only bounds a hang


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition):
    deadline = time.monotonic() + HANG_LIMIT_S
    while not condition():
        if time.monotonic() > deadline:
            return False
        pump()
        time.sleep(0.02)
    return True


def visible_windows(display):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                         env=display, capture_output=True, text=True).stdout
    return set(out.split())


class Xvfb:
    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1400x900x24", "-nolisten", "tcp"],
            pass_fds=(write,))
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            assert chunk, "Xvfb gave no display"
            number += chunk
        os.close(read)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip())

    def close(self):
        self.process.kill()
        self.process.wait()


class ClientMenus(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        cls.bus = dbus.SessionBus()
        cls.x = Xvfb()
        cls.settings = tempfile.mkdtemp()
        cls.work = tempfile.mkdtemp()
        cls.runtime = tempfile.mkdtemp()
        os.chmod(cls.runtime, 0o700)
        with open(os.path.join(cls.settings, "KvnCad.INI"), "w") as f:
            f.write("[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n")
        env = dict(cls.x.env, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=cls.runtime)
        cls.before = visible_windows(cls.x.env)
        cls.program = subprocess.Popen([PROGRAM, "/N:" + cls.settings], env=env)
        name = "org.mrlcad.Mrlcad.p%d" % cls.program.pid
        assert wait_for(lambda: cls.bus.name_has_owner(name)), "the program never took its name"
        cls.app = dbus.Interface(cls.bus.get_object(name, "/App"), IAPP)
        host = dbus.Interface(cls.bus.get_object(name, "/Application"),
                              "org.mrlcad.Automation.Host")
        cls.token = int(host.RegisterReceiver("PlanClient", "Terminal plan"))
        cls.got = []
        cls.bus.add_signal_receiver(
            lambda token, msg, w, l: cls.got.append((int(token), int(msg), int(w), int(l))),
            signal_name="Message", dbus_interface="org.mrlcad.Automation.Receiver",
            path="/Receiver")
        assert wait_for(lambda: len(visible_windows(cls.x.env) - cls.before) > 0)

    @classmethod
    def tearDownClass(cls):
        if cls.program.poll() is None:
            cls.program.kill()
            cls.program.wait()
        cls.x.close()
        for folder in (cls.settings, cls.work, cls.runtime):
            shutil.rmtree(folder, ignore_errors=True)

    def shot(self, name):
        if SHOTS:
            subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name)],
                           env=self.x.env, check=True)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.x.env, check=True)

    def test_1_terminal_rows(self):
        app = self.app
        self.assertNotEqual(app.CreateProject("Plan", os.path.join(self.work, "Plan.PRO")), 0)
        terminal = os.path.join(SYMBOLS, "IEC_X.SYM")
        contact = os.path.join(SYMBOLS, "IEC_NO.SYM")
        placed = set()
        for k in range(3):
            x, y = 60000 + 30000 * k, 150000
            t = int(app.PlaceSymbol(terminal, 0, x, y, 0, 0))
            placed.add(t)
            # A contact whose first pin lies on the terminal's first pin: joined, one net.
            c = int(app.PlaceSymbol(contact, 0, x, y, 0, 0))
            tx, ty, _ = app.GetSymbolConnectionPosRel(0, t, 0)
            cx, cy, _ = app.GetSymbolConnectionPosRel(0, c, 0)
            app.MoveSymbol(0, c, 0, x + int(tx) - int(cx), y + int(ty) - int(cy), 0, 0)
        self.assertNotIn(0, placed)
        app.CreateJoins(0)
        # One row per terminal: its first pin (cabinet side) inside, joined to the contact.
        app.CreateTermList()
        self.assertEqual(app.GetTermListCount(), 3)
        terminals = set()
        for row in range(3):
            values = [int(v) for v in app.GetTermList(row)]
            self.assertEqual(len(values), 12)
            terminals.add(values[6])
            self.assertEqual(values[7], 0)
            self.assertEqual(values[4:6], [values[6], 1])
            self.assertNotIn(values[10], placed | {0})
            self.assertEqual(values[11], 0)
        self.assertEqual(terminals, placed)
        self.assertEqual(len(app.GetTermList(3)), 0)
        # The connection list holds one row per terminal: terminal pin to contact pin.
        self.assertTrue(app.CreateConnList(0, 0))
        self.assertEqual(app.GetConnListCount(), 3)
        seen = set()
        for row in range(3):
            values, ok = app.GetConnList(row, 7)
            self.assertTrue(ok)
            values = [int(v) for v in values]
            self.assertEqual(len(values), 6)
            self.assertEqual(values[2], 0)
            self.assertEqual(values[5], 0)
            ends = {values[0], values[3]}
            self.assertEqual(len(ends & placed), 1)
            seen |= ends & placed
        self.assertEqual(seen, placed)
        self.assertFalse(app.GetConnList(3, 7)[1])
        self.assertTrue(app.FreeConnList())
        self.assertEqual(app.GetConnListCount(), 0)

    def test_2_menu_item_click_reaches_the_client(self):
        app = self.app
        button = int(app.AddSpeedButton(">speedbar1", "Terminal plan", "Plan", self.token, 4321))
        self.assertNotEqual(button, 0)
        item = int(app.AddMenuItem("FileMenu", "Terminal plan", self.token, 1234))
        self.assertNotEqual(item, 0)
        with self.assertRaises(dbus.DBusException) as caught:
            app.AddSpeedButton("NoBar", "", "", self.token, 1)
        self.assertIn("Toolbar NOBAR not found", caught.exception.get_dbus_message())
        self.shot("oldapp_client_button.png")
        # The File menu by mouse; its last item by keys.
        windows = visible_windows(self.x.env)
        self.xdotool("mousemove", "36", "8", "click", "1")
        self.assertTrue(wait_for(lambda: len(visible_windows(self.x.env) - windows) > 0))
        self.shot("oldapp_client_menu.png")
        self.xdotool("key", "Up", "Return")
        self.assertTrue(wait_for(lambda: (self.token, 1234, 0, item) in self.got), self.got)

    def test_3_two_messages_show_in_order(self):
        app = self.app
        del self.got[:]
        windows = visible_windows(self.x.env)
        app.ShowMsg("First terminal plan message", "Next", 2, self.token, 501)
        app.ShowMsg("Second terminal plan message", "Done", 2, self.token, 502)
        shown = set()
        for answer in (501, 502):
            # The next box: a window that was not there before and is not a box already answered.
            self.assertTrue(wait_for(lambda: visible_windows(self.x.env) - windows - shown))
            shown |= visible_windows(self.x.env) - windows
            if answer == 501:
                self.shot("oldapp_client_message.png")
            self.xdotool("key", "Return")
            self.assertTrue(wait_for(lambda: (self.token, answer, 0, 0) in self.got), self.got)
        self.assertTrue(wait_for(lambda: not visible_windows(self.x.env) - windows))
        self.assertEqual([m[1] for m in self.got], [501, 502])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + os.environ.get("ONLY", "").split())
