"""The journey harness: the real program on a display of its own, driven only by real X input.

A journey is a script that calls run(steps): the harness starts Xvfb (a free display number that
Xvfb picks itself), openbox as the window manager and the program of the test build on a copy
of the sample project, with a fresh HOME and XDG folders in the test's folder; the session bus
is the private one the test runs under (tests/private_session.sh). steps(j) gets a Journey that
moves and clicks the mouse and presses keys through xdotool (XTest) with the gaps a person
leaves, finds screen positions by asking the program where a drawing point shows, and reads the
outcome back through the object model over the bus. Every wait is on an event or a bus answer;
the only fixed pauses are the gaps of human input. On failure the screen and the program's log
stay in the test's folder.

MRL_JOURNEY_DISPLAY=:0 runs the journey on that display (to watch it) instead of Xvfb and
openbox."""

import configparser
import os
import ctypes
import re
import select
import shutil
import signal
import subprocess
import sys
import time
import traceback

import dbus

PREFIX = "org.mrlcad.Automation."
HANG_LIMIT_S = 240  # bounds a hang only; CTest's time-out ends the journey before this matters
GAP_S = 0.06  # between a person's press and release, and between the keys they type
SCREEN = "1600x1000x24"
# A key held this long repeats: an hour, so none does.
AUTOREPEAT_OFF_MS = 3600000
BROWSER_HIGHLIGHT = (48, 140, 198)  # the selection's colour in the library browser's icon view
# The settings line that opens the library browser in the shipped symbol library.
LIBRARY_SETTINGS = "[Libraries]\nSymbolPath=%PROGRAM%/Symbols/\n"
SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
PR_SET_CHILD_SUBREAPER = 36


class JourneyFailure(AssertionError):
    pass


class Started:
    """A program a launcher started (xdg-open, gio): not our child, but ours to reap once the
    harness is the subreaper of what its children leave (subreaper()), so its end code is
    known."""

    def __init__(self, pid):
        self.pid, self.returncode = pid, None

    def poll(self):
        if self.returncode is None:
            try:
                pid, status = os.waitpid(self.pid, os.WNOHANG)
            except ChildProcessError:
                # Still the child of the launcher, which has not ended yet (or reaped by it).
                if os.path.exists("/proc/%d" % self.pid):
                    return None
                self.returncode = 0
                return 0
            if pid:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self, timeout=None):
        ended = None if timeout is None else time.monotonic() + timeout
        while self.poll() is None:
            if ended is not None and time.monotonic() > ended:
                raise subprocess.TimeoutExpired(str(self.pid), timeout)
            time.sleep(0.1)
        return self.returncode

    def terminate(self):
        if self.poll() is None:
            os.kill(self.pid, 15)

    def kill(self):
        if self.poll() is None:
            os.kill(self.pid, 9)


def subreaper():
    """What a launcher started and left becomes the harness's child."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1)


def end_with_parent():
    """Run in a child before it starts: the child is killed when the harness dies (a CTest
    time-out kills the harness), so no display or program outlives its journey."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def wait_for(condition, what, limit=HANG_LIMIT_S):
    """Polls condition (a bus answer, a window lookup) until it holds; a hang fails naming
    what was awaited."""
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise JourneyFailure("waited in vain for " + what)
        time.sleep(0.02)


def read_line(fd, what):
    """A line from a pipe, waited for with select (the writer is another process)."""
    data = b""
    while not data.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], HANG_LIMIT_S)
        if not ready:
            raise JourneyFailure("waited in vain for " + what)
        chunk = os.read(fd, 256)
        if not chunk:
            raise JourneyFailure(what + ": the writer ended first")
        data += chunk
    return data.decode().strip()


# The settings line of a program without the component database: a first start takes the one
# the program ships, and the journeys that do not ask for a first start's keep their ground.
NO_DATABASE = "[Database]\nDatabaseOn=No\n"


class Journey:
    # Whether the settings are a first start's in the database too (run's first_start).
    first_start = False

    def __init__(self, program, sample, folder, settings="", log_rules=""):
        """log_rules: logging rules the program gets beside its log's debug lines and the
        document window's input lines (why it drops a press), such as
        "mrl.docwindow.timing.info=true"; all go to program.log."""
        self.program, self.sample, self.folder = program, sample, folder
        self.settings = settings
        self.log_rules = log_rules
        self.processes = []
        # What the program is started through (a command and its arguments before it).
        self.launcher = []
        self.env = dict(os.environ)
        self.display = None
        self.process = None
        self.bus = None
        self.name = None

    # ---- start and end

    def start(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        home = self.path("home")
        for sub in ("home", "settings", "config", "data", "cache", "state", "work"):
            os.makedirs(self.path(sub))
        self.env.update(HOME=home, XDG_CONFIG_HOME=self.path("config"),
                        XDG_DATA_HOME=self.path("data"), XDG_CACHE_HOME=self.path("cache"),
                        XDG_STATE_HOME=self.path("state"), QT_QPA_PLATFORM="xcb",
                        QT_LOGGING_RULES="mrl.log.debug=true;mrl.docwindow.input.debug=true" +
                        (";" + self.log_rules if self.log_rules else ""))
        self.env.pop("SESSION_MANAGER", None)
        watched = os.environ.get("MRL_JOURNEY_DISPLAY")
        if watched:
            self.display = watched
        else:
            self.start_display()
        self.env["DISPLAY"] = self.display
        database = "" if self.first_start or "[Database]" in self.settings else NO_DATABASE
        with open(self.path("settings", "KvnCad.INI"), "w") as f:
            f.write("[PageSetup]\nSize=A3|420000,297000,-20000,-10000,-10000,-10000\n" +
                    database + self.settings.replace("%PROGRAM%", os.path.dirname(self.program)))
        self.project = self.path("work", os.path.basename(self.sample))
        shutil.copy(self.sample, self.project)
        self.start_program([self.project])

    def start_display(self):
        # Servers started at the same moment can pick the same free number; the one that loses
        # ends ("server already running") before it names a display, and is started again.
        for attempt in range(8):
            read_fd, write_fd = os.pipe()
            # No key repeats: on a loaded machine xdotool's release can come after the server's
            # repeat delay, and one Down becomes two.
            server = self.spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", SCREEN,
                                 "-nolisten", "tcp", "-ardelay", str(AUTOREPEAT_OFF_MS)],
                                pass_fds=(write_fd,))
            os.close(write_fd)
            try:
                self.display = ":" + read_line(read_fd, "Xvfb to take a display")
                break
            except JourneyFailure:
                if attempt == 7:
                    raise
                try:
                    server.wait(timeout=HANG_LIMIT_S)
                except subprocess.TimeoutExpired:
                    raise JourneyFailure("Xvfb named no display and did not end") from None
                self.processes.remove(server)
            finally:
                os.close(read_fd)
        self.env["DISPLAY"] = self.display
        # openbox runs its start-up command once it manages the screen.
        ready = self.path("wm-ready")
        os.mkfifo(ready)
        self.spawn(["openbox", "--sm-disable"] + self.window_manager_settings() +
                   ["--startup", "sh -c 'echo up > %s'" % ready])
        fd = os.open(ready, os.O_RDONLY | os.O_NONBLOCK)
        try:
            read_line(fd, "openbox to manage the screen")
        finally:
            os.close(fd)

    def window_manager_settings(self):
        """openbox's own settings with its mouse bindings on Alt moved to the Super key, as many
        desktops have them, so that a click with Alt held reaches the program."""
        try:
            with open("/etc/xdg/openbox/rc.xml") as f:
                text = f.read()
        except OSError:
            return []
        moved = re.sub(r'button="([^"]*)"',
                       lambda m: 'button="%s"' % re.sub(r"(^|-)A-", r"\1W-", m.group(1)), text)
        path = self.path("openbox-rc.xml")
        with open(path, "w") as f:
            f.write(moved)
        return ["--config-file", path]

    def spawn(self, argv, **kw):
        log = open(self.path(os.path.basename(argv[0]) + ".log"), "ab")
        kw.setdefault("env", self.env)
        p = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT,
                             preexec_fn=end_with_parent, **kw)
        self.processes.append(p)
        return p

    def launch_entry(self, program, arguments):
        """The tool program (a file of the build's program folder) started from its shipped
        desktop entry (data/desktop/org.mrlcad.Mrlcad-<name>.desktop) as a desktop starts it:
        the entry in a prefix's share/applications, the program reached from the prefix's bin/
        as the install links it, launched by gio with the arguments; answers the started
        process (Started), known once it runs the program."""
        name = os.path.basename(program)
        prefix = self.path("prefix")
        entries = os.path.join(prefix, "share", "applications")
        os.makedirs(entries, exist_ok=True)
        os.makedirs(os.path.join(prefix, "bin"), exist_ok=True)
        entry = os.path.join(entries, "org.mrlcad.Mrlcad-%s.desktop" % name)
        shutil.copy(os.path.join(SOURCE_DIR, "data", "desktop", os.path.basename(entry)), entry)
        # The entry as the desktop's own tool reads it.
        valid = subprocess.run(["desktop-file-validate", entry], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
        self.check(valid.returncode == 0 and not valid.stdout.strip(),
                   "desktop-file-validate %s: %s" % (entry, valid.stdout))
        link = os.path.join(prefix, "bin", name)
        if not os.path.lexists(link):
            os.symlink(program, link)
        env = dict(self.env, PATH=os.path.join(prefix, "bin") + ":" + self.env["PATH"],
                   XDG_DATA_DIRS=os.path.join(prefix, "share") + ":/usr/share")
        subreaper()
        with open(self.path("gio.log"), "ab") as log:
            launched = subprocess.run(["gio", "launch", entry] + arguments, env=env,
                                      stdout=log, stderr=subprocess.STDOUT)
        self.check(launched.returncode == 0, "gio launch ended with %d" % launched.returncode)
        real = os.path.realpath(program)

        def started():
            # The launcher's child, left to the harness: other journeys run the same program.
            for pid in (int(p) for p in os.listdir("/proc") if p.isdigit()):
                try:
                    with open("/proc/%d/stat" % pid) as f:
                        parent = int(f.read().rsplit(")", 1)[1].split()[1])
                    if parent == os.getpid() and os.path.realpath("/proc/%d/exe" % pid) == real:
                        return pid
                except (OSError, ValueError, IndexError):
                    continue
            return None
        process = Started(wait_for(started, "%s started from its desktop entry" % name))
        self.processes.append(process)
        return process

    def plan_run_ended(self, process, what, program="ostrell", meanwhile=None):
        """The end code of a plan program's run; its question whether the plan goes into the
        project answered Yes on the way. meanwhile, when given, is asked first on every look and
        holds the wait while it answers true (a list it closed, say)."""
        def done():
            if process.poll() is not None:
                return True
            if meanwhile and meanwhile():
                return False
            self.answer_plan_question(program)
            return False
        wait_for(done, what)
        return process.returncode

    def answer_plan_question(self, program, key="alt+y"):
        """A plan program's question whether the plan goes into the project answered Yes (or by
        the key given)."""
        for question in self.windows("^" + program):
            # A person clicks into the box first: it may open behind the progress window.
            self.xdotool("windowactivate", str(question))
            time.sleep(0.3)
            self.key(key)
            break

    def plan_from_menu_ended(self, program, title, until, what, key="alt+y"):
        """A plan program started from the Tools menu (not a child of the journey): its question
        answered Yes (or by the key given) on the way, back when until() holds and no window
        whose title matches title (all of the program's windows) is left."""
        def done():
            if self.windows(title):
                self.answer_plan_question(program, key)
                return False
            return until()
        wait_for(done, what)

    def plan_from_tools(self, item, new_title, program, title, function, shot):
        """A plan program started by its Tools-menu item on a project without plan pages of that
        function: its window (new_title) kept as the screenshot shot, Create (Return) with the
        settings it ships, the question answered Yes. It checks that the project's pages stay and
        one run of plan pages ends the project, every symbol inside its page's area; answers the
        built page indexes and the names drawn on them."""
        before = self.page_functions()
        self.check(function not in before, "no plan of function %d yet: %r" % (function, before))
        self.glide(*self.drawing_spot(0.5, 0.5))
        self.click()
        self.menu_item("alt+t", "Tools", item)
        window = self.answer(new_title)
        self.screenshot(shot, self.geometry(window))
        self.key("Return")
        self.plan_from_menu_ended(program, title, lambda: function in self.page_functions(),
                                  "the plan built and %s gone" % program)
        after = self.page_functions()
        self.check(after[:len(before)] == before, "the project's pages kept: %r" % after)
        built = [k for k, f in enumerate(after) if f == function]
        self.check(built and built == list(range(built[0], len(after))),
                   "one run of plan pages ends the project: %r" % after)
        drawn = []
        for k in built:
            page = self.pages()[k]
            drawn += self.symbol_names(page)
            out, box = self.outside_page_area(k, self.symbols(page))
            self.check(not out,
                       "every symbol of plan page %d inside its area %r: %r" % (k, box, out))
        return built, drawn

    def start_program(self, arguments, cwd=None):
        """The program on the arguments, started in the folder cwd when given; back when it owns
        its bus name and its main window is mapped."""
        self.bus = self.bus or dbus.SessionBus()
        self.log = open(self.path("program.log"), "ab")
        self.process = subprocess.Popen(self.launcher + [self.program,
                                                         "/N" + self.path("settings")] + arguments,
                                        env=self.env, stdout=self.log, stderr=subprocess.STDOUT,
                                        preexec_fn=end_with_parent, cwd=cwd)
        self.processes.append(self.process)
        self.name = "org.mrlcad.Mrlcad.p%d" % self.process.pid
        wait_for(lambda: self.process.poll() is not None or self.bus.name_has_owner(self.name),
                 "the program's bus name")
        if self.process.poll() is not None:
            raise JourneyFailure("the program ended with %d at its start" % self.process.returncode)
        self.app = self.obj("/Application")
        self.main_window = self.wait_window("^MrlCAD - ")
        wait_for(lambda: self.call(self.app, "IKvnApplication", "Get_ActiveDocument") != "/",
                 "the document window")

    def kill_and_restart(self):
        """The program killed (SIGKILL, as a crash ends it: nothing of its own runs) and started
        again without a file on the same settings; back once it owns its bus name (the
        recovery questions come before its main window)."""
        self.release_objects()
        self.process.kill()
        self.process.wait()
        self.log = open(self.path("program.log"), "ab")
        self.process = subprocess.Popen(
            self.launcher + [self.program, "/N" + self.path("settings")], env=self.env,
            stdout=self.log, stderr=subprocess.STDOUT, preexec_fn=end_with_parent)
        self.processes.append(self.process)
        self.name = "org.mrlcad.Mrlcad.p%d" % self.process.pid
        wait_for(lambda: self.process.poll() is not None or self.bus.name_has_owner(self.name),
                 "the program's bus name")
        self.app = self.obj("/Application")

    def stop_program(self):
        """The program ended as a person ends it (its window closed) when it still runs;
        killed only when it does not end."""
        if self.process and self.process.poll() is None:
            # SIGTERM closes the main window as its close command does: changes made by the
            # journey bring the question to save them, answered No (Alt+N) as a person would.
            self.process.terminate()
            ended = time.monotonic() + 60
            while self.process.poll() is None and time.monotonic() < ended:
                if self.display and self.windows("^MrlCAD$"):
                    self.key("alt+n")
                try:
                    self.process.wait(0.5)
                except subprocess.TimeoutExpired:
                    pass
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
        code = self.process.returncode if self.process else 0
        self.process = None
        return code

    def save_new_as(self, target):
        """A project never saved saved by Ctrl+S (which asks where) under target; back when the
        file is written and the project saved."""
        self.key("ctrl+s")
        self.answer("^Save")
        self.type_file_name(target)
        self.key("Return")
        wait_for(lambda: os.path.exists(target), "Ctrl+S to write " + target)
        self.expect(lambda: bool(self.call(self.document(), "IKvnDocument", "Get_Saved")), True,
                    "the project saved")

    def drawing_menu(self, spot):
        """The drawing's menu opened by a right click at spot (a point of the drawing area, as
        drawing_spot gives it), nothing else chosen."""
        self.glide(*spot)
        self.key("Escape")
        menus = set(self.windows(""))
        self.click(button=3)
        wait_for(lambda: set(self.windows("")) - menus, "the drawing's menu")

    def save_and_restart(self):
        """The project saved by Ctrl+S (the file on disk is replaced), the program ended and
        started again on the file."""
        saved = os.stat(self.project).st_mtime_ns
        self.key("ctrl+s")
        wait_for(lambda: os.stat(self.project).st_mtime_ns != saved, "Ctrl+S to write the file")
        self.expect(lambda: bool(self.call(self.document(), "IKvnDocument", "Get_Saved")), True,
                    "the project saved")
        code = self.stop_program()
        self.check(code == 0, "the program ended with %d" % code)
        self.start_program([self.project])

    def finish(self, failed):
        # The screen as the journey left it, for the one who reads the run.
        if self.display:
            self.screenshot("failure.png" if failed else "end.png")
            if failed:
                self.print_windows()
        code = self.stop_program()
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(20)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        return code

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def program_file(self, *parts):
        """A file of the program's folder: a tool program, the symbol library, the samples."""
        return os.path.join(os.path.dirname(self.program), *parts)

    def program_text(self, number):
        """Text number of the program's English text table."""
        with open(self.program_file("Language", "mrlcad_uk.rc"), encoding="utf-8",
                  errors="replace") as f:
            for line in f:
                found = re.match(r'\s*S_%d, "(.*)"\s*$' % number, line)
                if found:
                    return found.group(1).replace('""', '"')
        raise JourneyFailure("the text table has no text %d" % number)

    def write_settings(self, name, text):
        """A tool's settings file in the home's configuration folder, as the tools write them
        (UTF-16)."""
        folder = self.path("config", "mrlcad")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode("utf-16"))

    def stored_settings(self, name):
        """A settings file of the home's configuration folder as text: UTF-16 with its byte-order
        mark, else UTF-8; empty while there is none."""
        try:
            with open(self.path("config", "mrlcad", name), "rb") as f:
                data = f.read()
        except FileNotFoundError:
            return ""
        return data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8",
                           errors="replace")

    def settings_file(self, name="KvnCad.INI"):
        """A settings file of the settings folder as Python's INI reader reads it (keys as they
        stand): the program writes its files as UTF-16 once it has written them."""
        with open(self.path("settings", name), "rb") as f:
            data = f.read()
        text = data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8-sig")
        ini = configparser.ConfigParser(strict=False, interpolation=None)
        ini.optionxform = str
        ini.read_string(text)
        return ini

    def settings_section(self, section):
        """A section of the program's settings file (KvnCad.INI of the settings folder) as a
        dict. Empty while the section is missing."""
        ini = self.settings_file()
        return dict(ini[section]) if ini.has_section(section) else {}

    def tools_menu_items(self, shot=None):
        """The items of the Tools menu, opened by Alt+T as a person opens it (kept as the
        screenshot shot when given), closed again."""
        self.glide(*self.drawing_spot(0.5, 0.5))
        self.click()
        self.open_menu("alt+t")
        items = [str(t) for t in self.system_variable("MenuItems Tools")]
        if shot:
            self.screenshot(shot)
        self.key("Escape")
        return items

    def print_windows(self):
        """The windows on the screen and the one with the keys: a CI run keeps only the output,
        not the failure's screenshot."""
        active = self.active()
        shown = self.windows(".")
        print("---- windows shown (* holds the keys)")
        for window in shown:
            try:
                name = self.xdotool("getwindowname", window).strip()
            except subprocess.CalledProcessError:
                continue
            print("%s %d %r" % ("*" if window == active else " ", window, name))
        # A window the program thinks shown that never reached the screen is told apart here.
        hidden = [w for w in self.windows(".", visible=False) if w not in set(shown)]
        names = []
        for window in hidden:
            try:
                names.append((window, self.xdotool("getwindowname", window).strip()))
            except subprocess.CalledProcessError:
                continue
        print("---- windows not mapped, with a title")
        for window, name in names:
            if name:
                print("  %d %r" % (window, name))
        self.print_main_thread()

    def print_main_thread(self):
        """Where the program's main thread stands: a wait that failed on a program that still
        runs tells whether it hangs, and on what."""
        if not self.process or self.process.poll() is not None or not shutil.which("gdb"):
            return
        try:
            run = subprocess.run(["gdb", "-p", str(self.process.pid), "-batch", "-nx",
                                  "-ex", "thread 1", "-ex", "bt 40"],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                 timeout=120)
        except subprocess.TimeoutExpired:
            return
        print("---- the program's main thread")
        # "thread 1" prints the top frame once more before the backtrace.
        frames = [line for line in run.stdout.splitlines() if line.startswith("#")]
        for line in frames[1:] if len(frames) > 1 and frames[0] == frames[1] else frames:
            print(line)

    # ---- X: windows

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True,
                              stdout=subprocess.PIPE, text=True).stdout

    def windows(self, title, visible=True):
        """Ids of the windows whose title matches (a regular expression); the display is the
        journey's own."""
        args = ["search"] + (["--onlyvisible"] if visible else []) + ["--name", title]
        run = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return [int(w) for w in run.stdout.split()]

    def wait_window(self, title):
        """The first mapped window of the program whose title matches."""
        return wait_for(lambda: (self.windows(title) or [None])[0],
                        'a window "%s" mapped' % title)

    def answer(self, title):
        """The dialog of that title, once it holds the keys (a person looks before typing)."""
        window = self.wait_window(title)
        wait_for(lambda: self.active() == window, 'the window "%s" active' % title)
        time.sleep(0.2)
        return window

    def windows_now(self, title):
        """Every window of that title now, mapped or not: what a window still to come is told
        apart from (one mapped a moment later, or remapped, is not new)."""
        return set(self.windows(title, visible=False))

    def wait_new_active(self, title, before, what):
        """The window of that title that is not among before, once it shows and holds the keys."""
        def new_active():
            window = self.active()
            return window if window in set(self.windows(title)) - before else None
        return wait_for(new_active, what)

    def wait_window_gone(self, title):
        wait_for(lambda: not self.windows(title), 'the window "%s" gone' % title)

    def drag_aside(self, window, dx=560):
        """The window dragged by its title bar dx pixels to the right, off the drawing, as a
        person moves a window that covers it; back when it has moved."""
        x, y, w, _ = self.geometry(window)
        self.glide(x + w // 2, y - 8)
        self.press()
        self.glide(x + w // 2 + dx, y - 8)
        self.release()
        self.expect(lambda: self.geometry(window)[0] > x + dx * 5 // 7, True,
                    "the window moved aside")

    def geometry(self, window, frame=False):
        """(x, y, width, height) of the window's inside on the screen (without the frame the
        window manager adds; with it, as the window manager's frame extents give it, when frame
        is true)."""
        info = subprocess.run(["xwininfo", "-id", str(window)], env=self.env, check=True,
                              stdout=subprocess.PIPE, text=True).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        x, y, w, h = (int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                               "Width", "Height"))
        if not frame:
            return x, y, w, h
        extents = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"],
                                 env=self.env, check=True, stdout=subprocess.PIPE,
                                 text=True).stdout
        left, right, top, bottom = (int(v) for v in re.findall(r"\d+", extents.split("=")[-1]))
        return x - left, y - top, w + left + right, h + top + bottom

    def active_window(self):
        return int(self.xdotool("getactivewindow").strip())

    def active(self):
        """The active window; None while the window manager passes the focus on."""
        try:
            return self.active_window()
        except subprocess.CalledProcessError:
            return None

    def stacking(self):
        """The ids of the windows the window manager manages, from the bottom of its stacking
        order to the top."""
        info = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], env=self.env,
                              check=True, stdout=subprocess.PIPE, text=True).stdout
        return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", info)]

    def above(self, window, other):
        """Whether the window manager stacks window above other."""
        order = self.stacking()
        return window in order and other in order and order.index(window) > order.index(other)

    # ---- X: input as a person gives it

    def move(self, x, y):
        # A synced move to where the pointer already is waits for motion that never comes.
        if (int(x), int(y)) != self.pointer():
            self.xdotool("mousemove", "--sync", int(x), int(y))

    def glide(self, x, y, steps=6):
        """The pointer moved to (x, y) through a few points between, as a hand moves it."""
        fx, fy = self.pointer()
        for k in range(1, steps + 1):
            self.move(fx + (x - fx) * k / steps, fy + (y - fy) * k / steps)
            time.sleep(GAP_S / 3)

    def pointer(self):
        values = dict(line.split("=") for line in self.xdotool("getmouselocation",
                                                               "--shell").split())
        return int(values["X"]), int(values["Y"])

    def press(self, button=1):
        self.xdotool("mousedown", button)

    def release(self, button=1):
        self.xdotool("mouseup", button)

    def click(self, x=None, y=None, button=1, hold=GAP_S):
        if x is not None:
            self.glide(x, y)
            time.sleep(GAP_S)
        self.press(button)
        time.sleep(hold)
        self.release(button)

    def drag(self, start, end):
        """A press at start, a slow move to end and a release there, as a hand drags (a first
        small step takes the drag past its threshold)."""
        self.glide(*start)
        self.press()
        time.sleep(GAP_S)
        self.glide(start[0] + 8, start[1], steps=2)
        self.glide(*end, steps=12)
        time.sleep(GAP_S)
        self.release()

    def click_holding(self, key, button=1):
        """A click where the pointer is with key (as xdotool names it, "Alt_L") held down."""
        self.xdotool("keydown", key)
        time.sleep(GAP_S)
        try:
            self.click(button=button)
            time.sleep(GAP_S)
        finally:
            self.xdotool("keyup", key)

    def double_click(self, x, y):
        self.glide(x, y)
        time.sleep(GAP_S)
        for _ in range(2):
            self.press()
            time.sleep(0.03)
            self.release()
            time.sleep(0.05)

    def title_double_click(self):
        """A double click on the main window's title (openbox restores or maximises it); back
        once its frame has changed."""
        x, y, w, _ = self.geometry(self.main_window, frame=True)
        _, inner_y, _, _ = self.geometry(self.main_window)
        before = self.geometry(self.main_window, frame=True)
        self.double_click(x + w // 2, (y + inner_y) // 2)
        wait_for(lambda: self.geometry(self.main_window, frame=True) != before,
                 "the title's double click to change the main window")

    def key(self, *keys):
        """Keys pressed one after another, each as xdotool names it ("s", "ctrl+z", "Return")."""
        for k in keys:
            self.xdotool("key", "--delay", int(GAP_S * 1000), k)
            time.sleep(GAP_S)

    def type(self, text):
        self.xdotool("type", "--delay", int(GAP_S * 1000), "--", text)

    def type_file_name(self, path):
        """The path typed into the open file dialog's name box, typed again when the box does not
        hold it (its completion list, shown and hidden while one types, can take a key under
        load)."""
        for _ in range(3):
            self.key("ctrl+a")
            self.type(path)
            if self.dialog_text("fileNameEdit") == path:
                return
        raise JourneyFailure("the file dialog's name box holds %r, not %r" %
                             (self.dialog_text("fileNameEdit"), path))

    def screenshot(self, name, region=None):
        """The screen (or the region x, y, width, height) as a PNG in the test's folder."""
        target = self.path(name)
        argv = ["import", "-window", "root"]
        if region:
            argv += ["-crop", "%dx%d+%d+%d" % (region[2], region[3], region[0], region[1])]
        subprocess.run(argv + [target], env=self.env, check=False)
        return target

    def settled_picture(self, region, what="the picture to settle"):
        """The region's picture once two in a row are the same (a window paints after the
        handler that changed it has returned)."""
        last = [None]

        def still():
            now = self.picture(region)
            same = now == last[0]
            last[0] = now
            return same
        wait_for(still, what)
        return last[0]

    def region_colours(self, region):
        """How many distinct colours the screen shows in the region: one over a plain
        background."""
        x, y, w, h = region
        run = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                              "-format", "%k", "info:"], env=self.env, stdout=subprocess.PIPE,
                             text=True, check=True)
        return int(run.stdout.strip() or 0)

    def picture(self, region):
        """The pixels of the screen's region (x, y, width, height) as RGB bytes, to compare one
        picture of a window with another of the same window."""
        x, y, w, h = region
        return subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                               "-depth", "8", "rgb:-"], env=self.env, stdout=subprocess.PIPE,
                              check=True).stdout

    def find_colour(self, region, colour, tolerance=24):
        """The box (x, y, width, height) on the screen of the pixels of the region close to
        colour (r, g, b), such as the selection's highlight; None when there are none."""
        x0, y0, w, h = region
        run = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x0, y0),
                              "-depth", "8", "rgb:-"], env=self.env, stdout=subprocess.PIPE,
                             check=True)
        data = run.stdout
        xs, ys = [], []
        for i in range(0, min(len(data), w * h * 3), 3):
            if all(abs(data[i + k] - colour[k]) <= tolerance for k in range(3)):
                p = i // 3
                xs.append(p % w)
                ys.append(p // w)
        if not xs:
            return None
        return (x0 + min(xs), y0 + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)

    # ---- the bus

    def obj(self, path):
        return self.bus.get_object(self.name, path)

    def call(self, target, iface, member, *args):
        # A loaded machine can keep the answer longer than the bus's own 25 s.
        return getattr(dbus.Interface(target, PREFIX + iface), member)(*args,
                                                                       timeout=HANG_LIMIT_S)

    def document(self):
        return self.obj(self.call(self.app, "IKvnApplication", "Get_ActiveDocument"))

    def new_project(self):
        """A new project by Ctrl+N, its Options dialog taken as offered; it becomes the active
        document."""
        self.key("ctrl+n")
        self.answer("^Options$")
        self.key("Return")
        self.wait_window_gone("^Options$")
        self.expect(lambda: bool(self.call(self.document(), "IKvnDocument", "Get_IsNewFile")),
                    True, "the new project the active one")

    def drawing(self):
        return self.obj(self.call(self.document(), "IKvnDocument", "Get_Drawing"))

    def page(self):
        return self.obj(self.call(self.document(), "IKvnDocument", "Get_ActivePage"))

    def items(self, collection):
        count = self.call(collection, "Collection", "Count")
        paths = []
        for start in range(0, count, 1000):
            paths += self.call(collection, "Collection", "Range", start, 1000)
        return [self.obj(p) for p in paths]

    def release_objects(self):
        dbus.Interface(self.app, PREFIX + "Host").ReleaseObjects(dbus.Array([], signature="o"))

    def system_variable(self, name):
        return self.call(self.drawing(), "IKvnDrawing", "Get_SystemVariable", name)

    def undo_steps(self):
        """(steps Undo can take back, steps Redo can bring back)."""
        undo, redo = self.system_variable("UndoSteps")
        return int(undo), int(redo)

    def screen_point(self, x, y):
        """Where the drawing point (x, y) of the current page shows on the screen."""
        sx, sy = self.system_variable("ScreenPoint %d %d" % (x, y))
        return int(sx), int(sy)

    def control_rect(self, name):
        """Where the main window's control of that name shows on the screen: x, y, width,
        height."""
        return tuple(int(v) for v in self.system_variable("ControlRect " + name))

    def shown(self, name):
        """Whether the control of that name shows (control_rect's rule)."""
        try:
            return self.control_rect(name)[2] > 0
        except dbus.DBusException:
            return False

    def click_control(self, name, dx=None, dy=None):
        """A click on the control of that name: at its centre, or at (dx, dy) inside it. The
        name may carry a cell, "Grid row column", as control_rect takes it. A person clicks
        what shows, so the click waits until the control does (an earlier click may bring it)."""
        wait_for(lambda: self.shown(name), 'the control "%s" shown' % name)
        x, y, w, h = self.control_rect(name)
        self.glide(x + (w // 2 if dx is None else dx), y + (h // 2 if dy is None else dy))
        self.click()

    def new_window(self, act, what):
        """The window that act opens."""
        before = set(self.windows(""))
        act()
        return wait_for(lambda: set(self.windows("")) - before, what).pop()

    def control_text(self, name):
        """The text the main window's control of that name shows, and whether all of it fits
        inside the control."""
        text, fits = self.system_variable("ControlText " + name)
        return str(text), bool(fits)

    def drawing_spot(self, fx, fy):
        """The screen point at the fractions (fx, fy) of the view's zoom box, left to right and
        top to bottom."""
        left, top, bottom, right = (int(v) for v in self.system_variable("CurrentZoom"))
        return self.screen_point(left + (right - left) * fx, top + (bottom - top) * fy)

    def view_region(self):
        """The view's zoom box on the screen as a region (x, y, width, height)."""
        x0, y0 = self.drawing_spot(0.0, 0.0)
        x1, y1 = self.drawing_spot(1.0, 1.0)
        return (min(x0, x1), min(y0, y1), abs(x1 - x0), abs(y1 - y0))

    def page_holding(self, names):
        """The number of the first page of the project whose symbols include every name of
        names; None without one."""
        pages = self.obj(self.call(self.drawing(), "IKvnDrawing", "Get_Pages"))
        for page in self.items(pages):
            symbols = self.items(self.obj(self.call(page, "IKvnPage", "Get_Symbols")))
            held = {str(self.call(s, "IKvnSymbol", "Get_Name")) for s in symbols}
            if set(names) <= held:
                return str(self.call(page, "IKvnPage", "Get_PageNumber"))
        return None

    def go_to_page(self, number, key="Next"):
        """Page Down (key "Prior": Page Up) over the drawing until the page number is shown."""
        self.glide(*self.drawing_spot(0.5, 0.5))
        for _ in range(20):
            if self.page_number() == number:
                return
            seen = self.page_number()
            self.key(key)
            wait_for(lambda: self.page_number() != seen, "another page")
        raise JourneyFailure("no page " + number)

    def insert_page(self, item):
        """Insert > Page... by the menu's keys on page 1 (the second item of the Insert menu on a
        diagram page), the kind at that position of the New page dialog chosen with the arrow
        keys and Return."""
        self.go_to_page("1", key="Prior")
        self.open_menu("alt+i")
        self.key("Down", "Return")
        self.answer("^New page$")
        self.key(*["Down"] * item)
        self.key("Return")
        self.wait_window_gone("^New page$")

    def open_menu(self, opener):
        """A menu opened by its key (alt and its letter): its window."""
        shown = set(self.windows(""))
        self.key(opener)
        return wait_for(lambda: set(self.windows("")) - shown, "the menu to open")

    def menu(self, opener, downs):
        """A menu opened by its key, its item reached by downs presses of the down key from the
        first enabled item (disabled items are skipped) and chosen by Return."""
        self.open_menu(opener)
        self.wait_menu_item(None)
        self.key(*["Down"] * downs)
        self.key("Return")

    def wait_menu_item(self, text):
        """Waits until the open menu's active item is that text (any item for None): keys sent
        before the menu takes the keyboard reach the window behind it."""
        def reached():
            item = str(self.system_variable("ActiveMenuItem"))
            return item if item and (text is None or item == text) else None
        return wait_for(reached, "the menu item %r to be active" % text if text else "the menu")

    def menu_item(self, opener, title, text):
        """A menu opened by its key, the item of that text (without its hot key and shortcut)
        reached by the down key and chosen by Return: the program lists the items the keys
        reach ("MenuItems Title"), so an item without a letter of its own needs no count."""
        self.open_menu(opener)
        items = [str(t) for t in self.system_variable("MenuItems " + title)]
        if text not in items:
            raise JourneyFailure("no item %r in the %s menu: %r" % (text, title, items))
        self.wait_menu_item(items[0])
        for item in items[1:items.index(text) + 1]:
            self.key("Down")
            self.wait_menu_item(item)
        self.key("Return")

    def select_area(self, left, bottom, right, top):
        """The area tool on (key r) and the area from (left, bottom) to (right, top) of the
        drawing chosen by a click at each corner, the first at the left: it selects what lies
        inside."""
        self.glide(*self.drawing_spot(0.8, 0.6))
        self.key("r")
        self.click(*self.screen_point(left, bottom))
        self.click(*self.screen_point(right, top))

    def modal(self):
        """Whether a modal window of the program (a dialog or a message) is open."""
        try:
            self.system_variable("WidgetText -")
        except dbus.DBusException as error:
            return "needs an open dialog" not in (error.get_dbus_message() or "")
        return True

    def widget_centre(self, control):
        """The screen point at the centre of the open dialog's control of that object name
        ("WidgetRect")."""
        x, y, w, h = (int(v) for v in self.system_variable("WidgetRect " + control))
        return x + w // 2, y + h // 2

    def open_database_file(self, database, shot=None):
        """In the component database's open wizard showing its file dialog ("Open database"):
        the file typed, its first table (Parts in the shipped database) clicked on the table
        page (kept as the screenshot shot when given), then Next; back when the wizard is gone."""
        self.answer("^Open database$")
        self.type(database)
        self.key("Return")
        self.expect(lambda: bool(self.windows("^Open database$")), True, "the wizard's table page")
        self.answer("^Open database$")
        x, y, _, _ = (int(v) for v in self.system_variable("WidgetRect Tablelist"))
        self.click(x + 40, y + 10)
        self.expect(lambda: self.system_variable("WidgetRect NextBtn") and True, True,
                    "the Next button")
        if shot:
            self.screenshot(shot)
        self.click(*self.widget_centre("NextBtn"))
        self.wait_window_gone("^Open database$")

    def dialog_text(self, control):
        """What the control of that object name in the open dialog shows ("WidgetText")."""
        return str(self.system_variable("WidgetText " + control))

    def message_lines(self):
        """The lines of the message box shown ("&&" in a message begins a line)."""
        lines = []
        for k in range(1, 9):
            try:
                lines.append(self.dialog_text("Line%d" % k))
            except dbus.DBusException:
                break
        return lines

    def design_check_lines(self):
        """The lines of Functions > Design check... run on the project (the first choice opens
        its window, the second checks)."""
        for _ in range(2):
            self.glide(*self.drawing_spot(0.5, 0.5))
            self.key("Escape")
            self.menu_item("alt+u", "Functions", "Design check...")
        self.wait_window("^Design check$")
        self.expect(lambda: str(self.system_variable("DesignCheckResult")[1]) != "Not checked yet",
                    True, "the check to run")
        return [str(t) for t in self.system_variable("DesignCheckResult")][2:]

    # ---- the symbol tool and the library browser

    def open_symbol_browser(self):
        """The symbol tool on (key s) and Functions > Symbol menu... by keyboard: the browser
        window and its box on the screen. The item has no letter of its own: it is reached by
        its text."""
        self.glide(*self.drawing_spot(0.75, 0.55))
        self.key("s")
        self.menu_item("alt+u", "Functions", "Symbol menu...")
        browser = self.wait_window("^Symbol library")
        return browser, self.geometry(browser)

    def choose_in_browser(self, box, name):
        """The icon view focused by a click on one of its icons, the symbol chosen by typing its
        name: the box of its highlighted caption."""
        x, y, w, h = box
        view = (x + 140, y + 60, w - 280, h - 120)
        self.click(view[0] + 40, view[1] + 40)
        self.type(name)
        return wait_for(lambda: self.find_colour(view, BROWSER_HIGHLIGHT),
                        name + " highlighted in the browser")

    def take_from_browser(self, name):
        """The symbol of the library chosen in the browser and taken by Return: it hangs at the
        cursor."""
        _, box = self.open_symbol_browser()
        self.choose_in_browser(box, name)
        self.key("Return")
        self.wait_window_gone("^Symbol library")

    def grid_point(self, x, y):
        """The drawing point x, y below and right of the top left corner of the view's zoom box
        (y of the drawing grows upwards), on the 5 mm grid."""
        left, top, _, _ = (int(v) for v in self.system_variable("CurrentZoom"))
        return (left + x) // 5000 * 5000, (top - y) // 5000 * 5000

    def symbol_at(self, where):
        """The symbol of the current page whose origin is where (drawing units)."""
        for s in self.symbols():
            if tuple(int(v) for v in self.call(s, "IKvnStatusPoint", "GetXYZ"))[:2] == where:
                return s
        raise JourneyFailure("no symbol at %r" % (where,))

    def insert_page_from_template(self, downs, last=True):
        """Insert > Page..., the kind that many Down presses from the first, and in the template
        dialog that follows the first entry (the empty page) or the last; back when it closed."""
        self.menu_item("alt+i", "Insert", "Page...")
        self.answer("^New page$")
        self.key(*["Down"] * downs)
        self.key("Return")
        self.answer("^New$")
        x, y, w, h = self.control_rect("ListView")
        self.click(x + 40, y + 30)
        self.key("End" if last else "Home")
        self.click_control("OkBtn")
        self.wait_window_gone("^New$")

    def place_from_browser(self, library, where):
        """The library's symbol taken from the browser and placed by a click at the drawing
        point where, the pointer coming from up left; Escape then ends the tool's placing."""
        count = len(self.symbols())
        self.take_from_browser(library)
        self.glide(*self.screen_point(where[0] - 3000, where[1] + 3000))
        self.glide(*self.screen_point(*where))
        self.click()
        self.expect(lambda: len(self.symbols()), count + 1, library + " placed")
        self.key("Escape")

    def symbols(self, page=None):
        """The symbols of the page (the current one without), as objects of the bus."""
        return self.items(self.obj(self.call(page or self.page(), "IKvnPage", "Get_Symbols")))

    def symbol(self, name):
        """The symbol of the current page named name (None without one)."""
        for s in self.symbols():
            if str(self.call(s, "IKvnSymbol", "Get_Name")) == name:
                return s
        return None

    def pin_position(self, symbol, pin):
        """Where the pin of the current page's symbol of that name lies, in drawing units."""
        for s in self.symbols():
            if str(self.call(s, "IKvnSymbol", "Get_Name")) != symbol:
                continue
            for c in self.items(self.obj(self.call(s, "IKvnSymbol", "Get_Connections"))):
                if str(self.call(c, "IKvnConnection", "Get_PinName")) == pin:
                    return tuple(int(v) for v in self.call(c, "IKvnStatusPoint", "GetXYZ"))[:2]
        raise JourneyFailure("no pin %s:%s on the page" % (symbol, pin))

    def net_pins(self, symbol, pin):
        """The pins ("name:pin", sorted) of the current page in the net through the pin, as the
        program's old application interface builds the net (CreateNet, GetNetList)."""
        app = self.obj("/App")

        def ask(member, *args):
            return self.call(app, "IApp", member, *args)

        page = int(ask("GetCurrentPageIndex"))
        names = {}
        for k in range(int(ask("GetSymbolCount", page))):
            handle = int(ask("GetSymbolHandle", page, k))
            name = str(ask("GetSymbolText", page, handle)[0])
            for c in range(int(ask("GetSymbolConnectionCount", page, handle))):
                pin_name = str(ask("GetSymbolConnectionText", page, handle, c)[0])
                names[(handle, c)] = name + ":" + pin_name
        start = [key for key, name in names.items() if name == symbol + ":" + pin]
        self.check(len(start) == 1, "the pins %s:%s of the page are %r" % (symbol, pin, start))
        ask("CreateNet", page, *start[0])
        values = [int(v) for v in ask("GetNetList", 0)] if int(ask("GetNetListCount")) else []
        ask("FreeNetList")
        return sorted(names[key] for key in zip(values[0::2], values[1::2]) if key in names)

    def symbol_rect(self, symbol):
        """The symbol's box in drawing units: left, top, right, bottom."""
        return tuple(int(v) for v in self.call(symbol, "IKvnSymbol", "GetRect", 0))

    def outside_page_area(self, page_index, symbols):
        """The (name, box) of those symbols whose boxes leave the drawing area the program gives
        the page of that index of the current project, and that area (left, bottom, right,
        top)."""
        area = tuple(int(v) for v in self.call(self.obj("/App"), "IApp", "GetPageBox", page_index))
        return self.outside_area(symbols, area), area

    def outside_frame(self, page, symbols):
        """The (name, box) of those symbols whose boxes leave the page's frame, and the frame."""
        frame = self.frame_rect(page)
        return self.outside_area(symbols, frame), frame

    def outside_area(self, symbols, area):
        """The (name, box) of those symbols whose boxes leave the area (left, bottom, right,
        top)."""
        left, bottom, right, top = area
        out = []
        for s in symbols:
            x1, y1, x2, y2 = self.symbol_rect(s)
            if (min(x1, x2) < left or max(x1, x2) > right or min(y1, y2) < bottom
                    or max(y1, y2) > top):
                out.append((str(self.call(s, "IKvnSymbol", "Get_Name")), (x1, y1, x2, y2)))
        return out

    def frame_rect(self, page):
        """The page's frame (the sheet inside its margins, the line the page draws): left,
        bottom, right, top."""
        result, handled = self.call(page, "IKvnBase", "ExecuteByName", "GetFrameRect",
                                    dbus.Int32(0, variant_level=1))
        self.check(bool(handled), "the page names its frame")
        return tuple(int(v) for v in result)

    def symbol_centre(self, symbol):
        """Where the middle of the symbol's box shows on the screen."""
        left, top, right, bottom = self.symbol_rect(symbol)
        return self.screen_point((left + right) // 2, (top + bottom) // 2)

    def select_symbol(self, name):
        """The symbol of that name chosen with the symbol tool (its key s) by a click on it."""
        x, y = self.symbol_centre(self.symbol(name))
        self.release_objects()
        self.glide(*self.drawing_spot(0.8, 0.6))
        self.key("s")
        self.click(x, y)
        self.expect(self.selected_symbol, name, name + " selected")

    def open_data_dialog(self, symbol):
        """The symbol's data dialog opened by the symbol tool and a double click on the symbol
        (the name box has the focus): the dialog's windows."""
        centre = self.symbol_centre(symbol)
        self.release_objects()
        self.glide(*self.drawing_spot(0.8, 0.6))
        self.key("s")
        dialogs = set(self.windows(".+"))
        self.double_click(*centre)
        return wait_for(lambda: set(self.windows(".+")) - dialogs, "the data dialog")

    def close_data_dialog(self, dialog, key="Return"):
        """The open data dialog ended by key; back when it closed."""
        self.key(key)
        wait_for(lambda: not set(self.windows(".+")) & dialog, "the data dialog to close")

    def rename_symbol(self, symbol, name, key="Return"):
        """The symbol renamed name in its data dialog: the name typed over the old one, then
        key ("Return"; "ctrl+Return" changes every symbol of its component)."""
        self.fill_data_dialog(symbol, name=name, key=key)

    def fill_data_dialog(self, symbol, name=None, article=None, key="Return"):
        """The symbol's data dialog with the name typed over the old one (the box has the focus)
        and the article typed into its box, each when given, ended by key."""
        dialog = self.open_data_dialog(symbol)
        if name is not None:
            self.key("ctrl+a")
            self.type(name)
        if article is not None:
            x, y, w, h = (int(v) for v in self.system_variable("WidgetRect ArticleBox"))
            self.click(x + w // 2, y + h // 2)
            self.key("ctrl+a")
            self.type(article)
            self.expect(lambda: self.dialog_text("ArticleBox"), article, "the article typed")
        self.close_data_dialog(dialog, key)

    def select_status(self):
        return self.obj(self.call(self.document(), "IKvnDocument", "Get_SelectStatus"))

    def selected_symbol(self):
        """The name of the symbol the program holds as the one selected, None when it holds
        none."""
        symbol = self.call(self.select_status(), "IKvnSelectStatus", "Get_CurSymbol")
        if symbol == "/":
            return None
        return str(self.call(self.obj(symbol), "IKvnSymbol", "Get_Name"))

    def selected_area(self):
        """What the selection's area holds: the names of its symbols (sorted) and its number of
        pins."""
        area = self.obj(self.call(self.select_status(), "IKvnSelectStatus", "Get_CurArea"))

        def listed(iface, member):
            # An area without such a list answers no object ("/").
            path = self.call(area, iface, member)
            return [] if path == "/" else self.items(self.obj(path))
        names = [str(self.call(s, "IKvnSymbol", "Get_Name"))
                 for s in listed("IKvnSelectionArea", "Get_Symbols")]
        return sorted(names), len(listed("IKvnFigure", "Get_Connections"))

    def page_number(self):
        return str(self.call(self.page(), "IKvnPage", "Get_PageNumber"))

    def import_drawing(self, path):
        """File > Open of a drawing, the import dialog taken as offered."""
        self.menu_item("alt+f", "File", "Open")
        self.answer("^Open")
        self.type_file_name(path)
        self.key("Return")
        self.answer("^Import DWG/DXF$")
        self.key("Return")
        self.wait_window_gone("^Import DWG/DXF$")

    def symbol_names(self, page=None):
        return [str(self.call(s, "IKvnSymbol", "Get_Name")) for s in self.symbols(page)]

    def pages(self):
        """The pages of the project, as objects of the bus."""
        return self.items(self.obj(self.call(self.drawing(), "IKvnDrawing", "Get_Pages")))

    def page_order(self):
        """The page numbers of the project in page order."""
        return [str(self.call(p, "IKvnPage", "Get_PageNumber")) for p in self.pages()]

    def page_tab_centre(self, index):
        """The middle of the page tab at that index (from the first tab) on the screen."""
        x, y, w, h = self.control_rect("PageTabs -1 %d" % index)
        return x + w // 2, y + h // 2

    def layout_page_index(self):
        """The index of the project's first ground-plane (layout) page."""
        for index, page in enumerate(self.pages()):
            if int(self.call(page, "IKvnPage", "Get_PageType")) == 1:
                return index
        raise JourneyFailure("the project has no layout page")

    def page_functions(self):
        """Every page's function, in page order."""
        return [int(self.call(p, "IKvnPage", "Get_PageFunction")) for p in self.pages()]

    def lines(self, page=None):
        """Every line of the page (the current one without) as its list of (x, y) points."""
        lines = self.obj(self.call(page or self.page(), "IKvnFigure", "Get_Lines"))
        shapes = []
        for line in self.items(lines):
            points = self.obj(self.call(line, "IKvnLine", "Get_Points"))
            shapes.append([tuple(int(v) for v in self.call(p, "IKvnStatusPoint", "GetXYZ"))[:2]
                           for p in self.items(points)])
        return shapes

    def title_block_symbol(self, page=None):
        """The first header of the page (the shown page without one): its title block."""
        page = page or self.page()
        header = self.call(page, "IKvnPage2", "Get_PageHeaders", 0)
        self.check(header != "/", "the page %s without its title block" %
                   self.call(page, "IKvnPage", "Get_PageNumber"))
        return self.obj(header)

    def title_block_fields(self, page=None):
        """What the title block of the page (the shown page without one) shows: the data
        number of each field of its first header with its shown text (the page's and the
        project's values are taken as that page is drawn, whichever page is shown)."""
        header = self.title_block_symbol(page)
        fields = self.obj(self.call(header, "IKvnSymbol", "Get_Datafields"))
        return [(int(self.call(f, "IKvnDatafield", "Get_DataNo")),
                 " ".join(str(self.call(f, "IKvnDatafield", "Get_DisplayText")).split()))
                for f in self.items(fields)]

    def title_block(self, page=None):
        """title_block_fields by data number (of several fields of one number, the last)."""
        return dict(self.title_block_fields(page))

    def check_title_block(self, title, page=None):
        """The title block of the page (the shown page without one) names the project by its
        title, and the page by its title (title), as on a page the user adds (a value longer
        than its field cut to the field; an empty title, an untitled page)."""
        shown = self.title_block(page)
        project = str(self.call(self.drawing(), "IKvnDrawing", "Get_Title"))
        number = self.call(page or self.page(), "IKvnPage", "Get_PageNumber")
        self.check(project and shows(shown.get(11), project),
                   "the project %r in the title block of page %s: %r" % (project, number, shown))
        # A page without a title shows none.
        self.check(shows(shown.get(23), title) if title else not shown.get(23),
                   "the page title %r in the title block of page %s: %r" % (title, number, shown))

    def texts(self):
        texts = self.obj(self.call(self.page(), "IKvnFigure", "Get_Texts"))
        return [str(self.call(t, "IKvnText", "Get_Text")) for t in self.items(texts)]

    def check(self, condition, message):
        if not condition:
            raise JourneyFailure(message)

    def expect(self, read, wanted, what, limit=None):
        """Waits until read() answers wanted (the program works through the input it got; a
        read the program refuses meanwhile counts as not yet); fails with the last answer when
        it never does."""
        last = [None]

        def matches():
            # An object the program drops while it still works (an import replacing lines)
            # fails the read: not settled yet, and the last answer names the failure.
            try:
                last[0] = read()
            except dbus.DBusException as error:
                last[0] = error.get_dbus_message()
                return False
            return last[0] == wanted
        try:
            wait_for(matches, what,
                     limit=limit or float(os.environ.get("MRL_JOURNEY_SETTLE", "60")))
        except JourneyFailure:
            raise JourneyFailure("%s: wanted %r, the program shows %r" % (what, wanted, last[0]))


def print_log_tail(path, lines=60):
    """The end of the program's log goes with the failure: a CI run keeps only the output."""
    try:
        with open(path, "rb") as f:
            tail = f.read().decode(errors="replace").splitlines()[-lines:]
    except OSError:
        return
    print("---- last %d lines of the program's log" % len(tail))
    for line in tail:
        print(line)


def shows(field, value):
    """Whether a title block's field shows the value: whole, or cut to the field's width."""
    return bool(field) and (field == value or value.startswith(field))


def run(steps, settings="", kind=None, log_rules="", first_start=False):
    """Runs the journey steps(j) on the program and sample given on the command line (the
    program, the sample project, the test's folder); the exit code is the journey's result.
    settings: lines added to the settings file ("%PROGRAM%" is the program's folder).
    kind: the Journey class, for a program other than the main one (None: Journey).
    first_start: the settings name no database, as a first start's, which takes the shipped
    one; otherwise the program has none unless settings name one."""
    program, sample, folder = sys.argv[1:4]
    j = (kind or Journey)(os.path.abspath(program), os.path.abspath(sample),
                          os.path.abspath(folder), settings, log_rules)
    j.first_start = first_start
    failed = True
    try:
        j.start()
        steps(j)
        failed = False
    except Exception:  # noqa: BLE001 - every failure is the journey's and is reported
        traceback.print_exc()
    finally:
        code = j.finish(failed)
    if failed:
        print("journey failed: the screen is %s, the program's log %s" %
              (j.path("failure.png"), j.path("program.log")))
        print_log_tail(j.path("program.log"))
        sys.exit(1)
    if code != 0:
        print("the program ended with %d (its log: %s)" % (code, j.path("program.log")))
        sys.exit(1)
