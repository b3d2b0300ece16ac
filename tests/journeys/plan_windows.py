#!/usr/bin/python3
"""Journey: the plan program's update window. Started from beside the program on the sample
project, ostrell shows its window in new-plan mode (no change list, no changes choice, no
warning); Create (Return, the default button) builds a terminal plan that ends the project, with its settings on its
first page, and the program is unlocked when ostrell ends with 0. On a page of that plan the
window opens in update mode; Update (Alt+U) rebuilds the plan in place. Last, "/UPDATE:-1 /BATCH"
updates every plan unattended and ends with 0, and "/UPDATE:0 /BATCH" (a page in no plan)
ends with 1."""

import os
import subprocess
import time

import journey

NEW = "^Create new graphical terminal plan$"
UPDATE = "^Update terminalplan$"


def functions(j):
    return [int(j.call(p, "IKvnPage", "Get_PageFunction")) for p in j.pages()]


def plan_pages(j):
    return [k for k, f in enumerate(functions(j)) if f == 11]


def ostrell(j):
    return os.path.join(os.path.dirname(j.program), "ostrell")


def ended(j, process, what):
    """The run's end; its question whether the plan goes into the project answered Yes."""
    def done():
        if process.poll() is not None:
            return True
        for question in j.windows("^ostrell"):
            # A person clicks into the box first: it may open behind the progress window.
            j.xdotool("windowactivate", str(question))
            time.sleep(0.3)
            j.key("alt+y")
            break
        return False
    journey.wait_for(done, what)
    return process.returncode


def settings(j):
    """Ostrell.ini in the plan program's home folder: the terminal symbol of the plan is the
    library's IEC_X.SYM (the built-in default names a symbol the library does not hold)."""
    folder = j.path("config", "mrlcad")
    os.makedirs(folder, exist_ok=True)
    symbol = os.path.join(os.path.dirname(j.program), "Symbols", "IEC_X.SYM")
    with open(os.path.join(folder, "Ostrell.ini"), "wb") as f:
        f.write(("[Ostrell]\r\nTermSymbol=%s\r\n" % symbol).encode("utf-16"))


def steps(j):
    settings(j)
    before = functions(j)
    j.check(11 not in before, "no terminal plan in the sample: %r" % before)

    # New-plan mode.
    p = j.spawn([ostrell(j)])
    window = j.answer(NEW)
    j.screenshot("plans_update_new.png", j.geometry(window))
    # Alt+C is Cancel's too: Return presses the default button, Create.
    j.key("Return")
    code = ended(j, p, "the plan built and ostrell ended")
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
    code = ended(j, p, "the plan rebuilt and ostrell ended")
    j.check(code == 0, "ostrell ended with %d after the rebuild" % code)
    j.check(plan_pages(j) == built, "the rebuilt plan in the same pages: %r, was %r"
            % (plan_pages(j), built))

    # Unattended: every plan, then a page in no plan.
    run = subprocess.run([ostrell(j), "/UPDATE:-1", "/BATCH"], env=j.env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    j.check(run.returncode == 0, "the silent update ended with %d: %s"
            % (run.returncode, run.stdout.decode(errors="replace")[-2000:]))
    j.check(plan_pages(j) == built, "the silently updated plan: %r" % plan_pages(j))
    run = subprocess.run([ostrell(j), "/UPDATE:0", "/BATCH"], env=j.env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    j.check(run.returncode == 1, "a page in no plan ends with %d" % run.returncode)


journey.run(steps)
