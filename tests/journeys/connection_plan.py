#!/usr/bin/python3
"""Journey: the connection plan program. Started from beside the program on the sample project,
pirrow shows its update window for a new plan (only rebuilding offered); Options (Alt+O) opens
the settings window on its five tabs, whose OK stores the settings in Pirrow.ini; Create (Return,
the default button) appends pages of function 14 with the components' symbols and their wires,
the settings stand on the plan's first page, and the program is unlocked when pirrow ends with
0. The window keeps off the task bar. On the plan's first page the window opens in update mode; Update (Alt+U) rebuilds the plan in
the same pages. Unattended, "/UPDATE:-1 /BATCH" updates the plan and ends with 0."""

import subprocess
import time

import journey

NEW = "^Create new graphical connection plan$"
UPDATE = "^Update graphical connection plan$"
SETTINGS = "^Settings for Connectionplan"


def functions(j):
    return j.page_functions()


def plan_pages(j):
    return [k for k, f in enumerate(functions(j)) if f == 14]


def pirrow(j):
    return j.program_file("pirrow")


def settings(j):
    """Pirrow.ini in the plan program's home folder: the terminal symbol of the plan is the
    library's IEC_X.SYM (the built-in default names a symbol the library does not hold)."""
    j.write_settings("Pirrow.ini", "[Pirrow]\r\nTerminalSymbol=%s\r\n"
                     % j.program_file("Symbols", "IEC_X.SYM"))


def stored_settings(j):
    return j.stored_settings("Pirrow.ini")


def names_on(j, k):
    return sorted(j.symbol_names(j.pages()[k]))


def steps(j):
    settings(j)
    before = functions(j)
    j.check(14 not in before, "no connection plan in the sample: %r" % before)

    # New-plan mode; Options, every tab, OK stores the settings as the default.
    p = j.spawn([pirrow(j)])
    window = j.answer(NEW)
    j.screenshot("connplan_update_new.png", j.geometry(window))
    state = subprocess.run(["xprop", "-id", str(window), "_NET_WM_STATE"], env=j.env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout.decode()
    j.check("_NET_WM_STATE_SKIP_TASKBAR" in state, "the window skips the task bar: %r" % state)
    j.check("ConnLineLength" not in stored_settings(j), "no settings stored before OK")
    j.key("alt+o")
    dialog = j.answer(SETTINGS)
    for tab in range(5):
        j.screenshot("connplan_settings_%d.png" % tab, j.geometry(dialog))
        j.key("ctrl+Tab")
        time.sleep(0.3)
    j.key("Return")
    j.wait_window_gone(SETTINGS)
    stored = stored_settings(j)
    j.check("ConnLineLength=15000" in stored and "IEC_X.SYM" in stored
            and "TermSymbolList=" in stored,
            "OK stores the settings in Pirrow.ini: %r" % stored[:400])
    j.answer(NEW)
    j.key("Return")
    code = j.plan_run_ended(p, "the plan built and pirrow ended", program="pirrow")
    j.check(code == 0, "pirrow ended with %d after Create" % code)
    built = plan_pages(j)
    j.check(built and built[0] in (len(before), len(before) + 1),
            "the plan's pages end the project: %r after %d pages" % (built, len(before)))
    j.check(built == list(range(built[0], len(functions(j)))), "one run of plan pages %r" % built)
    drawn = [n for k in built for n in names_on(j, k)]
    for name in ("-K1", "-Q1", "+FIELD-M1"):
        j.check(name in drawn, "%s drawn on the plan: %r" % (name, drawn))
    j.check(any(n.startswith("-X1.") for n in drawn), "the strip's terminals: %r" % drawn)
    j.check(len(j.lines(j.pages()[built[0]])) > 0, "the wires drawn on the first plan page")

    # The plan page in the program, then update mode on it: rebuild in the same pages.
    number = str(j.call(j.pages()[built[0]], "IKvnPage", "Get_PageNumber"))
    j.go_to_page(number)
    time.sleep(0.5)
    j.screenshot("connplan_plan_page.png")
    first = names_on(j, built[0])
    p = j.spawn([pirrow(j)])
    window = j.answer(UPDATE)
    j.screenshot("connplan_update_rebuild.png", j.geometry(window))
    j.key("alt+u")
    code = j.plan_run_ended(p, "the plan rebuilt and pirrow ended", program="pirrow")
    j.check(code == 0, "pirrow ended with %d after the rebuild" % code)
    j.check(plan_pages(j) == built, "the rebuilt plan in the same pages: %r, was %r"
            % (plan_pages(j), built))
    j.check(names_on(j, built[0]) == first, "the same symbols on the first plan page")

    # Unattended, as the project generator runs it.
    run = subprocess.run([pirrow(j), "/UPDATE:-1", "/BATCH"], env=j.env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    j.check(run.returncode == 0, "the silent update ended with %d: %s"
            % (run.returncode, run.stdout.decode(errors="replace")[-2000:]))
    j.check(plan_pages(j) == built, "the silently updated plan: %r" % plan_pages(j))


journey.run(steps, first_start=True)
