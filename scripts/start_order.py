#!/usr/bin/env python3
"""Writes the list of functions a start to the first page runs (main/mainwindow/mrlcad.order).

The Release build links these first in the program file, so that a start touches few of its
pages (cmake/ProgramLayout.cmake). Each project given is opened by the program under Valgrind's
callgrind on a private X server until the program logs its first page; every function of the
program file that ran is listed, by its symbol name as the linker sees it.

    xvfb-run -a -s "-screen 0 1280x1024x24" scripts/start_order.py build-rel/bin/mrlcad \\
        build-rel/bin/Samples/MotorStarter.PRO /tmp/OnePage.PRO

(bench_mainwindow writes its one-page project to the file MRL_BENCH_ONE_PAGE names.) Run it on
the Release build, whose inlining the list must match; the sample is taken when no project is
given. The list is sorted by name, so that a change of the code changes few of its lines. A stale
list only costs memory at the start, never behaviour: what is not listed is placed after.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def run_start(program, project, home, out_file):
    """Starts the program on the project under callgrind, dumps once the first page is painted."""
    work = tempfile.mkdtemp(prefix="start_order.")
    # A copy: the program leaves a lock file beside the project it opens.
    copy = os.path.join(work, os.path.basename(project))
    shutil.copyfile(project, copy)
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env["XDG_RUNTIME_DIR"] = work
    env["QT_LOGGING_RULES"] = "mrl.docwindow.firstpage.info=true"
    args = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file,
            "--compress-strings=no", "--compress-pos=no", "--dump-instr=no", "--demangle=no",
            "--quiet", program, "/N" + home + "/", copy]
    run = subprocess.Popen(args, stderr=subprocess.PIPE, env=env)
    painted = False
    for line in run.stderr:
        if b"first page painted" in line:
            painted = True
            break
    if painted:
        # Dump what ran so far; the exit after it does not belong to the start.
        subprocess.run(["callgrind_control", "--dump", str(run.pid)], check=True,
                       stdout=subprocess.DEVNULL)
        dumps = lambda: [f for f in os.listdir(os.path.dirname(out_file))
                         if f.startswith(os.path.basename(out_file) + ".")]
        while not dumps() and run.poll() is None:
            time.sleep(0.2)
    run.send_signal(signal.SIGKILL)
    run.wait()
    shutil.rmtree(work, ignore_errors=True)
    if not painted:
        sys.exit("start_order.py: the program ended before it painted the first page of " + project)


def functions_of(dump, program):
    """The names of the program file's functions with a cost in a callgrind dump."""
    names = set()
    in_program = False
    real = os.path.realpath(program)
    with open(dump, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("ob="):
                in_program = os.path.realpath(line[3:].strip()) == real
            elif line.startswith("fn=") and in_program:
                name = line[3:].strip()
                # Unnamed code (the PLT) and Valgrind's own names have no section to place.
                if not re.match(r"^0x[0-9a-fA-F]+$", name) and not name.startswith("("):
                    names.add(name)
    return names


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: start_order.py <program file> [project...]")
    program = os.path.abspath(sys.argv[1])
    projects = sys.argv[2:] or [os.path.join(os.path.dirname(program), "Samples", "MotorStarter.PRO")]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "main", "mainwindow",
                       "mrlcad.order")
    home = tempfile.mkdtemp(prefix="start_order_home.")
    names = set()
    for project in projects:
        dumps = tempfile.mkdtemp(prefix="start_order_dumps.")
        out_file = os.path.join(dumps, "callgrind.out")
        # The first start makes the settings; the second is a warm start as users see it.
        for _ in range(2):
            for f in os.listdir(dumps):
                os.remove(os.path.join(dumps, f))
            run_start(program, os.path.abspath(project), home, out_file)
            for f in os.listdir(dumps):
                names |= functions_of(os.path.join(dumps, f), program)
        shutil.rmtree(dumps, ignore_errors=True)
    shutil.rmtree(home, ignore_errors=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("# The functions a start to the first page runs, sorted by name "
                "(scripts/start_order.py).\n")
        for name in sorted(names):
            f.write(name + "\n")
    print("%d functions written to %s" % (len(names), os.path.normpath(out)))


if __name__ == "__main__":
    main()
