"""What the scripts on the real program share: the bus names, a wait bounded only against a
hang, and a test class that starts the program (offscreen, its own settings folder and runtime
folder) on a copy of the sample project and reaches its objects over the session bus."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import dbus

PREFIX = "org.mrlcad.Automation."
HANG_LIMIT_S = 300  # only bounds a hang


def wait_for(condition):
    deadline = time.monotonic() + HANG_LIMIT_S
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


class ProgramScript(unittest.TestCase):
    PROGRAM = SAMPLE = None  # set by the script from its arguments

    @classmethod
    def setUpClass(cls):
        cls.prepare()
        with open(os.path.join(cls.settings, "KvnCad.INI"), "w") as f:
            f.write("[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n")
        cls.project = os.path.join(cls.work, os.path.basename(cls.SAMPLE))
        shutil.copy(cls.SAMPLE, cls.project)
        cls.process, cls.name = cls.start(cls.project)
        cls.app = cls.bus.get_object(cls.name, "/Application")

    @classmethod
    def prepare(cls):
        """The session bus, a work folder with an empty settings folder, a private runtime
        folder."""
        cls.bus = dbus.SessionBus()
        cls.work = tempfile.mkdtemp()
        cls.runtime = tempfile.mkdtemp()
        os.chmod(cls.runtime, 0o700)
        cls.settings = os.path.join(cls.work, "settings")
        os.mkdir(cls.settings)

    @classmethod
    def start(cls, project=None, log=None):
        """The program (on a project when given), once it owns its bus name: (process, bus
        name). With a log file its log lines are written there."""
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=cls.runtime)
        if log:
            env["QT_LOGGING_RULES"] = "mrl.log.debug=true"
        process = subprocess.Popen([cls.PROGRAM, "/N:" + cls.settings] + ([project] if project
                                                                          else []),
                                   env=env, stderr=log)
        name = "org.mrlcad.Mrlcad.p%d" % process.pid
        assert wait_for(lambda: cls.bus.name_has_owner(name)), "no bus name"
        return process, name

    @classmethod
    def start_logged(cls, project=None):
        """The program with its log lines written to cls.log in the work folder."""
        cls.log = os.path.join(cls.work, "program.log")
        with open(cls.log, "wb") as log:
            cls.process, cls.name = cls.start(project, log=log)

    def logged(self, text):
        """The program's log lines holding the text."""
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return [line for line in f if text in line]

    @classmethod
    def tearDownClass(cls):
        if cls.process.poll() is None:
            cls.process.kill()
            cls.process.wait()
        shutil.rmtree(cls.work, ignore_errors=True)
        shutil.rmtree(cls.runtime, ignore_errors=True)

    def obj(self, path, name=None):
        return self.bus.get_object(name or self.name, path)

    def call(self, target, iface, member, *args):
        return getattr(dbus.Interface(target, PREFIX + iface), member)(*args)

    def items(self, owner, iface, member):
        """The objects of the collection that the owner's member answers (up to 1,000)."""
        collection = self.obj(self.call(owner, iface, member))
        return [self.obj(path) for path in self.call(collection, "Collection", "Range", 0, 1000)]

    def pages(self, doc):
        drawing = self.obj(self.call(doc, "IKvnDocument", "Get_Drawing"))
        return self.items(drawing, "IKvnDrawing", "Get_Pages")

    def pin_name_texts(self, page):
        """(pin, its name text) for each pin of the page's symbols that has one."""
        for symbol in self.items(page, "IKvnPage", "Get_Symbols"):
            for pin in self.items(symbol, "IKvnSymbol", "Get_Connections"):
                texts = self.obj(self.call(pin, "IKvnConnection", "Get_Texts"))
                name = self.call(texts, "IKvnConnectionTexts", "Get_PinNameText")
                if name != "/":
                    yield pin, self.obj(name)

    def active(self, app=None, name=None):
        # The window opens after the bus name is taken: wait for the document.
        app = app or self.app
        assert wait_for(lambda: self.call(app, "IKvnApplication", "Get_ActiveDocument") != "/")
        return self.obj(self.call(app, "IKvnApplication", "Get_ActiveDocument"), name)
