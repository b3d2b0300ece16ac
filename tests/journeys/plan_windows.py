#!/usr/bin/python3
"""Journey: the plan program's update window. Started from beside the program on the sample
project, ostrell shows its window in new-plan mode (no change list, no changes choice, no
warning); Options (Alt+O) opens the settings window, whose OK stores the settings in Ostrell.ini;
Create (Return, the default button) builds a terminal plan that ends the project, with its
settings on its first page, and the program is unlocked when ostrell ends with 0. On a page of
that plan the window opens in update mode; Update (Alt+U) rebuilds the plan in place; with the
changed pages only (the second choice) the change list finds every row as it is, Update says
there is nothing to update and the window stays, and Cancel ends ostrell. With "/CABLE" the
cable plan's window and settings (CblPlan.ini) come up; Create on the sample with its motor
cable taken out says there is no cable and keeps the window; with "/TEST" its settings window's test menu runs the
line-direction test on a project of its own.
Unattended: "/UPDATE:-1 /BATCH" updates every plan and ends with 0; two such runs started while
the journey holds the silent updates' lock both wait, then run in turn and end with 0; one that
cannot get the lock within its time ends with 1 and logs "Cannot update plan now"; "/UPDATE:0
/BATCH" (a page in no plan) ends with 1. Last, the program's end closes an open plan window and
ends ostrell."""

import fcntl
import os
import subprocess
import time

import journey

NEW = "^Create new graphical terminal plan$"
UPDATE = "^Update terminalplan$"
SETTINGS = "^Settings for terminalplan"
CABLE_NEW = "^Create new graphical cable plan$"
CABLE_SETTINGS = "^Settings for cableplan"


def functions(j):
    return j.page_functions()


def plan_pages(j):
    return [k for k, f in enumerate(functions(j)) if f == 11]


def ostrell(j):
    return j.program_file("ostrell")


def settings(j):
    """Ostrell.ini in the plan program's home folder: the terminal symbol of the plan is the
    library's IEC_X.SYM (the built-in default names a symbol the library does not hold)."""
    j.write_settings("Ostrell.ini",
                     "[Ostrell]\r\nTermSymbol=%s\r\n" % j.program_file("Symbols", "IEC_X.SYM"))


def stored_settings(j):
    return j.stored_settings("Ostrell.ini")


def pages_text(j, pages):
    """What the plan's pages hold: each page's number and its symbols' names."""
    result = []
    for k in pages:
        page = j.pages()[k]
        names = sorted(j.symbol_names(page))
        result.append((str(j.call(page, "IKvnPage", "Get_PageNumber")), names))
    return result


class SilentLock:
    """The silent updates' lock, held by the journey as another run holds it: the lock file in
    the user's runtime folder (XDG_RUNTIME_DIR when it is private, else the program's own
    folder in the temporary folder)."""

    def __init__(self, j):
        runtime = j.env.get("XDG_RUNTIME_DIR", "")
        private = False
        if runtime.startswith("/") and os.path.isdir(runtime):
            st = os.stat(runtime)
            private = st.st_uid == os.geteuid() and (st.st_mode & 0o077) == 0
        self.folder = runtime if private else os.path.join(
            j.env.get("TMPDIR") or "/tmp", "mrlcad-%d" % os.geteuid())
        os.makedirs(self.folder, mode=0o700, exist_ok=True)
        self.env = j.env
        self.file = None

    def hold(self):
        self.file = open(os.path.join(self.folder, "GPlanSilentUpdate.lock"), "a")
        fcntl.flock(self.file, fcntl.LOCK_EX)

    def release(self):
        fcntl.flock(self.file, fcntl.LOCK_UN)
        self.file.close()
        self.file = None


def silent(j, lock, *arguments, env=None):
    log = open(j.path("silent.log"), "ab")
    p = subprocess.Popen([ostrell(j)] + list(arguments), env=env or lock.env, stdout=log,
                         stderr=subprocess.STDOUT, preexec_fn=journey.end_with_parent)
    j.processes.append(p)
    return p


def batch_log(j):
    """The batch logs of the plan runs: the last one and the one kept before it."""
    text = ""
    for name in ("ostrell.~log", "ostrell.log"):
        path = j.path("state", "mrlcad", name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                text += f.read().decode("utf-8", errors="replace")
    return text


def steps(j):
    settings(j)
    before = functions(j)
    j.check(11 not in before, "no terminal plan in the sample: %r" % before)

    # New-plan mode; Options, OK stores the settings as the default.
    p = j.spawn([ostrell(j)])
    window = j.answer(NEW)
    j.screenshot("plans_update_new.png", j.geometry(window))
    j.check("HeadlineHeight" not in stored_settings(j), "no settings stored before OK")
    j.key("alt+o")
    j.answer(SETTINGS)
    j.key("Return")
    j.wait_window_gone(SETTINGS)
    # The window goes before its file is written: the file is waited for.
    journey.wait_for(lambda: "HeadlineHeight=" in stored_settings(j), "Ostrell.ini written")
    stored = stored_settings(j)
    j.check("HeadlineHeight=" in stored and "IEC_X.SYM" in stored,
            "OK stores the settings in Ostrell.ini: %r" % stored[:400])
    j.answer(NEW)
    # Alt+C is Cancel's too: Return presses the default button, Create.
    j.key("Return")
    code = j.plan_run_ended(p, "the plan built and ostrell ended")
    j.check(code == 0, "ostrell ended with %d after Create" % code)
    built = plan_pages(j)
    j.check(built and built[0] == len(before) or built and built[0] == len(before) + 1,
            "the plan's pages end the project: %r after %d pages" % (built, len(before)))
    j.check(built == list(range(built[0], len(functions(j)))), "one run of plan pages %r" % built)

    # Update mode: on the plan's first page (the program takes the keys again: it is unlocked),
    # rebuild.
    number = str(j.call(j.pages()[built[0]], "IKvnPage", "Get_PageNumber"))
    j.go_to_page(number)
    p = j.spawn([ostrell(j)])
    window = j.answer(UPDATE)
    j.screenshot("plans_update_rebuild.png", j.geometry(window))
    j.key("alt+u")
    code = j.plan_run_ended(p, "the plan rebuilt and ostrell ended")
    j.check(code == 0, "ostrell ended with %d after the rebuild" % code)
    j.check(plan_pages(j) == built, "the rebuilt plan in the same pages: %r, was %r"
            % (plan_pages(j), built))

    # Changed pages only: the second choice (Down from the first), Next to the change list. The
    # plan reflects the project: every row is left as it is, so Next and Update find nothing to
    # update; the window stays until Cancel, which ends ostrell with 0.
    before_changes = pages_text(j, built)
    p = j.spawn([ostrell(j)])
    window = j.answer(UPDATE)
    j.key("Down")
    j.key("alt+n")
    time.sleep(0.5)
    j.screenshot("plans_update_changes.png", j.geometry(window))
    j.key("alt+n")
    j.key("alt+u")
    box = journey.wait_for(lambda: [w for w in j.windows(UPDATE) if w != window],
                           "the box that nothing is to be updated")[0]
    j.xdotool("windowactivate", str(box))
    time.sleep(0.3)
    j.key("Return")
    journey.wait_for(lambda: j.windows(UPDATE) == [window], "the box gone, the window kept")
    j.check(p.poll() is None, "ostrell stays after nothing to update")
    j.xdotool("windowactivate", str(window))
    time.sleep(0.3)
    j.key("Escape")
    journey.wait_for(lambda: p.poll() is not None, "ostrell's end after Cancel")
    j.check(p.returncode == 0, "ostrell ended with %d after Cancel" % p.returncode)
    j.check(plan_pages(j) == built and pages_text(j, built) == before_changes,
            "nothing changed, the plan stays: %r" % pages_text(j, plan_pages(j)))

    # The cable plan: "/CABLE" opens its own window; Options opens the cable settings, whose OK
    # stores them in CblPlan.ini; Create on a project without cables says why and the window
    # stays; Cancel ends ostrell and the project holds no cable plan. The sample's one cable
    # symbol, the motor cable on page 2, is taken out first.
    cables = [s for s in j.symbols(j.pages()[1])
              if str(j.call(s, "IKvnSymbol", "Get_Name")) == "-W1"]
    j.check(len(cables) == 1, "the sample's motor cable: %r" % cables)
    j.call(cables[0], "IKvnSymbol", "Delete")
    p = j.spawn([ostrell(j), "/CABLE"])
    window = j.answer(CABLE_NEW)
    j.screenshot("plans_cable_update_new.png", j.geometry(window))
    j.key("alt+o")
    j.answer(CABLE_SETTINGS)
    j.key("Return")
    j.wait_window_gone(CABLE_SETTINGS)
    journey.wait_for(lambda: "[CablePlan]" in j.stored_settings("CblPlan.ini"),
                     "OK to store the cable settings in CblPlan.ini")
    j.answer(CABLE_NEW)
    j.key("Return")
    box = journey.wait_for(lambda: [w for w in j.windows(CABLE_NEW) if w != window],
                           "the box that no cable fulfils the criteria")[0]
    j.xdotool("windowactivate", str(box))
    time.sleep(0.3)
    j.key("Return")
    journey.wait_for(lambda: j.windows(CABLE_NEW) == [window], "the box gone, the window kept")
    j.check(p.poll() is None, "ostrell stays after nothing to create")
    j.xdotool("windowactivate", str(window))
    time.sleep(0.3)
    j.key("Escape")
    journey.wait_for(lambda: p.poll() is not None, "the cable window's end after Cancel")
    j.check(p.returncode == 0, "ostrell /CABLE ended with %d after Cancel" % p.returncode)
    j.check(12 not in functions(j), "no cable plan pages: %r" % functions(j))

    # With "/TEST" the cable settings window's test menu (Ctrl + Alt + right button on its
    # background) runs the line-direction test: the symbol on a project of its own with a line
    # from each pin while "Continue..." is up, the project closed afterwards.
    def open_documents():
        return j.items(j.obj(j.call(j.app, "IKvnApplication", "Get_Documents")))

    documents = len(open_documents())
    p = j.spawn([ostrell(j), "/CABLE", "/TEST"])
    j.answer(CABLE_NEW)
    j.key("alt+o")
    settings_window = j.answer(CABLE_SETTINGS)
    x, y, w, h = j.geometry(settings_window)
    j.glide(x + 4, y + 4)
    j.xdotool("keydown", "ctrl", "alt")
    try:
        j.click(button=3)
    finally:
        j.xdotool("keyup", "ctrl", "alt")
    time.sleep(0.3)
    j.key("l")
    test_window = j.answer("^TestLineDir$")
    j.type(os.path.join(os.path.dirname(j.program), "Symbols", "IEC_X.SYM"))
    j.key("Return")
    box = journey.wait_for(lambda: [w for w in j.windows("^TestLineDir$") if w != test_window],
                           'the box "Continue..."')[0]
    shown = open_documents()
    j.check(len(shown) == documents + 1, "the test's own project: %d documents, were %d"
            % (len(shown), documents))
    # The newest document, the test's.
    drawing = j.obj(j.call(shown[-1], "IKvnDocument", "Get_Drawing"))
    pages = j.items(j.obj(j.call(drawing, "IKvnDrawing", "Get_Pages")))
    lines = j.lines(pages[0])
    j.check(len(lines) == 2, "a line from each of the terminal's two pins: %r" % lines)
    j.xdotool("windowactivate", str(box))
    time.sleep(0.3)
    j.key("Return")
    journey.wait_for(lambda: len(open_documents()) == documents, "the test project closed")
    j.xdotool("windowactivate", str(test_window))
    time.sleep(0.3)
    j.key("Escape")
    j.answer(CABLE_SETTINGS)
    j.key("Escape")
    j.answer(CABLE_NEW)
    j.key("Escape")
    journey.wait_for(lambda: p.poll() is not None, "ostrell /TEST's end")
    j.check(p.returncode == 0, "ostrell /CABLE /TEST ended with %d" % p.returncode)

    # Unattended: every plan, then a page in no plan.
    run = subprocess.run([ostrell(j), "/UPDATE:-1", "/BATCH"], env=j.env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    j.check(run.returncode == 0, "the silent update ended with %d: %s"
            % (run.returncode, run.stdout.decode(errors="replace")[-2000:]))
    j.check(plan_pages(j) == built, "the silently updated plan: %r" % plan_pages(j))
    run = subprocess.run([ostrell(j), "/UPDATE:0", "/BATCH"], env=j.env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    j.check(run.returncode == 1, "a page in no plan ends with %d" % run.returncode)

    # Two silent runs while another holds the lock: both wait with their windows up, then run
    # in turn.
    lock = SilentLock(j)
    lock.hold()
    first = silent(j, lock, "/UPDATE:-1", "/BATCH")
    second = silent(j, lock, "/UPDATE:-1", "/BATCH")
    journey.wait_for(lambda: len(j.windows(UPDATE)) == 2 or first.poll() is not None
                     or second.poll() is not None, "both silent runs waiting")
    j.check(first.poll() is None and second.poll() is None,
            "the runs wait for the lock: %r %r" % (first.poll(), second.poll()))
    lock.release()
    for p in (first, second):
        journey.wait_for(lambda: p.poll() is not None, "a silent run's end")
        j.check(p.returncode == 0, "a silent run after its turn ended with %d" % p.returncode)
    j.check(plan_pages(j) == built, "the plan after both runs: %r" % plan_pages(j))

    # A lock held past the run's time.
    lock.hold()
    late = silent(j, lock, "/UPDATE:-1", "/BATCH",
                  env=dict(lock.env, MRL_PLAN_SILENT_UPDATE_WAIT_MS="300"))
    journey.wait_for(lambda: late.poll() is not None, "the run that waited in vain")
    lock.release()
    j.check(late.returncode == 1, "the run that got no turn ended with %d" % late.returncode)
    j.check("Cannot update plan now" in batch_log(j), "the batch log: %r" % batch_log(j)[-400:])

    # The program's end reaches the plan program's window: it closes and ostrell ends.
    p = j.spawn([ostrell(j)])
    j.answer("^(Update terminalplan|Create new graphical terminal plan)$")
    j.stop_program()
    journey.wait_for(lambda: p.poll() is not None, "ostrell's end with the program's")


journey.run(steps, first_start=True)
