#!/usr/bin/python3
"""Journey: the build installed into a prefix of the test's folder, and a copy of the sample
opened as a person opens it from the file manager, by xdg-open on a desktop that knows only the
prefix's MIME types and entries: the installed program (its program file under
<prefix>/lib/mrlcad, started through the entry's "mrlcad" on the search path) shows the
project in its window."""

import os
import shutil
import subprocess

import journey

class Installed(journey.Journey):
    def start_program(self, arguments):
        prefix = self.path("prefix")
        if not os.path.exists(prefix):
            with open(self.path("install.log"), "wb") as log:
                subprocess.run(["cmake", "--install", os.environ["MRL_BUILD_DIR"], "--prefix",
                                prefix, "--component", "program"], stdout=log,
                               stderr=subprocess.STDOUT, check=True)
            self.program = os.path.join(prefix, "bin", "mrlcad")
            self.env.update(XDG_DATA_DIRS=os.path.join(prefix, "share") + ":/usr/share",
                            XDG_CONFIG_DIRS=self.path("sysconfig"), XDG_CURRENT_DESKTOP="GNOME",
                            PATH=os.path.join(prefix, "bin") + ":" + self.env["PATH"])
            for name in ("MRL_PROGRAM_DIR", "MRL_SOURCE_DIR", "MRL_BUILD_DIR"):
                self.env.pop(name, None)
            # The settings the program finds by itself (no /N): the user's folder.
            os.makedirs(self.path("config", "mrlcad"))
            with open(self.path("settings", "KvnCad.INI")) as src, \
                    open(self.path("config", "mrlcad", "KvnCad.INI"), "w") as dst:
                dst.write(src.read())
        self.bus = self.bus or journey.dbus.SessionBus()
        before = set(self.bus.list_names())
        with open(self.path("xdg-open.log"), "ab") as log:
            opened = subprocess.run(["xdg-open"] + arguments, env=self.env, stdout=log,
                                    stderr=subprocess.STDOUT)
        self.check(opened.returncode == 0, "xdg-open ended with %d" % opened.returncode)

        def started():
            names = [n for n in self.bus.list_names()
                     if n not in before and str(n).startswith("org.mrlcad.Mrlcad.p")]
            return names[0] if names else None
        self.name = str(journey.wait_for(started, "the program's bus name"))
        self.process = journey.Started(int(self.name[len("org.mrlcad.Mrlcad.p"):]))
        self.processes.append(self.process)
        self.app = self.obj("/Application")
        self.main_window = self.wait_window("^MrlCAD - ")
        journey.wait_for(
            lambda: self.call(self.app, "IKvnApplication", "Get_ActiveDocument") != "/",
            "the document window")

    def finish(self, failed):
        code = super().finish(failed)
        # The installed program is as large as the build's: only the screen and logs stay.
        shutil.rmtree(self.path("prefix"), ignore_errors=True)
        return code


def steps(j):
    prefix = j.path("prefix")
    exe = os.readlink("/proc/%d/exe" % j.process.pid)
    j.check(exe == os.path.join(prefix, "lib", "mrlcad", "mrlcad"),
            "the program started is %s, not the installed one" % exe)
    name = str(j.call(j.document(), "IKvnDocument", "Get_FileName"))
    j.check(os.path.samefile(name, j.project), "the window shows %s, not the project" % name)
    title = subprocess.run(["xdotool", "getwindowname", str(j.main_window)], env=j.env,
                           stdout=subprocess.PIPE, text=True).stdout.strip()
    j.check("MotorStarter" in title, "the main window's title is %r" % title)
    # Its second page, reached by the page key as a person reaches it, holds the main circuit.
    j.go_to_page("2")
    j.expect(lambda: "-F2" in j.symbol_names(), True, "the overload relay -F2 on page 2")


journey.subreaper()
journey.run(steps, kind=Installed)
