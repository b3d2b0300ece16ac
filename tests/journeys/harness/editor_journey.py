"""The journeys of the database editor kvndb and the exchange-file editor wendral: the harness's
display, input and folders, with the tool program in place of the main program and a copy of
its sample file in the work folder."""

import os
import shutil
import sqlite3
import subprocess
import xml.etree.ElementTree as ElementTree

import journey


class EditorJourney(journey.Journey):
    """The harness's display, input and folders, with kvndb in place of the main program."""

    def prepare(self):
        """Folders, environment and display; the sample copied to work/ as self.database."""
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        for sub in ("home", "settings", "config", "data", "cache", "state", "work"):
            os.makedirs(self.path(sub))
        self.env.update(HOME=self.path("home"), XDG_CONFIG_HOME=self.path("config"),
                        XDG_DATA_HOME=self.path("data"), XDG_CACHE_HOME=self.path("cache"),
                        XDG_STATE_HOME=self.path("state"), QT_QPA_PLATFORM="xcb")
        self.env.pop("SESSION_MANAGER", None)
        watched = os.environ.get("MRL_JOURNEY_DISPLAY")
        if watched:
            self.display = watched
        else:
            self.start_display()
        self.env["DISPLAY"] = self.display
        self.database = self.path("work", os.path.basename(self.sample))
        shutil.copy(self.sample, self.database)
        os.chmod(self.database, 0o600)

    def start(self):
        self.prepare()
        self.start_program([self.database + ";Parts"])

    def start_program(self, arguments):
        self.log = open(self.path("program.log"), "ab")
        self.process = subprocess.Popen([self.program, "/N" + self.path("settings")] + arguments,
                                        env=self.env, stdout=self.log, stderr=subprocess.STDOUT,
                                        cwd=self.path("work"), preexec_fn=journey.end_with_parent)
        self.processes.append(self.process)
        self.main_window = self.wait_window("^Kvndb - ")

    def stop_program(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(60)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        code = self.process.returncode if self.process else 0
        self.process = None
        return code

    def value(self, sql):
        with sqlite3.connect(self.database) as db:
            return db.execute(sql).fetchone()[0]


class ExchangeJourney(EditorJourney):
    """The harness's display, input and folders with the exchange-file editor wendral on a copy
    of the exchange file, started from its desktop entry."""

    def start(self):
        self.prepare()
        self.start_program([self.database])

    def start_program(self, arguments):
        self.process = self.launch_entry(self.program, arguments)
        self.main_window = self.wait_window("^Edit exchange file")


def german(path):
    """The German translation of each of the exchange file's texts (None for none yet), by
    source value, as python3's XML reader reads the file."""
    root = ElementTree.parse(path).getroot()
    found = {}
    for text in root.iter("Text"):
        value = text.findtext("Value")
        if value is None:
            continue
        found.setdefault(value, None)
        for translation in text.iter("Translation"):
            if translation.get("LangID") == "1031" and found[value] is None:
                found[value] = translation.findtext("Value")
    return found
