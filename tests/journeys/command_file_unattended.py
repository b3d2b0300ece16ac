#!/usr/bin/python3
"""Journey: a command file runs without a person. The program runs in the work folder with
U.PRO and sd8.PRO open (the second by Ctrl+O); a second start, `mrlcad export.cmd` in that folder,
hands it a command file holding FILEOPEN U.PRO, FILESAVEAS .PDF, FILECLOSE NO, FILEOPEN sd8.PRO,
FILESAVEAS .PDF, and then FILEOPEN L.PRO, FILESAVEAS .PDF for a third project that another user
holds (its lock file names another computer). The three PDFs are written (pdftotext reads the sample's texts in each), no modal
window shows during the run and no second window opens: FILEOPEN of a project already open takes
its window, and the held project opens as Yes opens it, its lock left to its owner. The run
stopped at "U.PRO is already open in this program. Open it all the same?", and Yes opened a second
window "U.PRO:2"; the held project asked whether to open it all the same."""

import os
import shutil
import subprocess

import journey
import pdf_pages

COMMANDS = ["FILEOPEN U.PRO", "FILESAVEAS .PDF", "FILECLOSE NO", "FILEOPEN sd8.PRO",
            "FILESAVEAS .PDF", "FILEOPEN L.PRO", "FILESAVEAS .PDF"]
# Another user's lock: computer, network user and user, a line each.
FOREIGN_LOCK = "OTHERPC\nother\nOther User\n"


def documents(j):
    return [str(j.call(d, "IKvnDocument", "Get_FileName"))
            for d in j.items(j.obj(j.call(j.app, "IKvnApplication", "Get_Documents")))]


def active_file(j):
    return str(j.call(j.document(), "IKvnDocument", "Get_FileName"))


def steps(j):
    work = j.path("work")
    first, second = os.path.join(work, "U.PRO"), os.path.join(work, "sd8.PRO")
    held = os.path.join(work, "L.PRO")
    for name in (first, second, held):
        shutil.copy(j.project, name)
    lock = os.path.join(work, "~$L.PRO")
    with open(lock, "w") as f:
        f.write(FOREIGN_LOCK)
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program(["U.PRO"], cwd=work)
    j.expect(lambda: active_file(j), first, "U.PRO open")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("ctrl+o")
    j.answer("^Open")
    j.type_file_name(second)
    j.key("Return")
    j.expect(lambda: active_file(j), second, "sd8.PRO open")
    j.expect(lambda: sorted(documents(j)), sorted([first, second]), "the two projects open")
    windows = set(j.windows("^MrlCAD - "))

    with open(os.path.join(work, "export.cmd"), "w") as f:
        f.write("\n".join(COMMANDS) + "\n")
    pdfs = [os.path.join(work, name) for name in ("U.pdf", "sd8.pdf", "L.pdf")]
    handed = subprocess.run(j.launcher + [j.program, "/N" + j.path("settings"), "export.cmd"],
                            env=j.env, cwd=work, stdout=j.log, stderr=subprocess.STDOUT,
                            timeout=journey.HANG_LIMIT_S)
    j.check(handed.returncode == 0, "the second start ended with %d" % handed.returncode)

    def written():
        # A question of the program would wait for a person: the run must not ask any.
        j.check(not j.modal(), "a modal window during the command file's run: %r" %
                [j.xdotool("getwindowname", w).strip() for w in j.windows("^MrlCAD$")])
        return all(os.path.exists(p) and pdf_pages.page_count(p) > 0 for p in pdfs)
    journey.wait_for(written, "the three PDFs of the command file")
    j.expect(lambda: sorted(documents(j)), sorted([second, held]),
             "U.PRO closed, sd8.PRO open in its own window, L.PRO opened")
    j.check(not j.modal(), "a modal window after the run")
    j.check(set(j.windows("^MrlCAD - ")) == windows, "another main window showed: %r" %
            (set(j.windows("^MrlCAD - ")) - windows))
    with open(lock) as f:
        j.check(f.read() == FOREIGN_LOCK, "the other user's lock of L.PRO kept")
    for pdf in pdfs:
        text = pdf_pages.page_text(pdf)
        j.check("-Q1" in text and "-K1" in text, "%s reads as the sample: %r" % (pdf, text[:300]))


journey.run(steps)
