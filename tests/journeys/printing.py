#!/usr/bin/python3
"""Journey: File > Print by the keys of the menu on a cups-pdf queue of a scheduler of the
journey's own (the only queue there, its default); Return on the print dialog prints the
sample. The job carries the project's name (cups-pdf starts its file's name with the job's title) and
pdftotext finds the designations and texts of the page shown on its sheet. Then, with the middle
page shown, "All pages" printed: every A3 landscape page turned and fitted on its upright A4
sheet, each sheet with its own page's title block."""

import os
import re
import shutil
import subprocess
import tempfile
import time

import journey
import pdf_pages

QUEUE = "mrljourney%d" % os.getpid()
PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"


class PrivateCups:
    """A scheduler with its configuration, spool and socket in a folder of its own and one
    cups-pdf queue writing into that folder (cups-pdf reads the queue's configuration from
    /etc/cups, the only place it looks)."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="mrl-cups-")
        self.conf = "/etc/cups/cups-pdf-%s.conf" % QUEUE
        self.process = None

    def usable(self):
        return os.path.exists("/usr/sbin/cupsd") and os.access("/etc/cups", os.W_OK) and \
            os.path.exists(PPD)

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def start(self):
        d = self.folder
        for sub in ("spool", "cache", "state", "tmp", "log", "out", "pdfspool"):
            os.makedirs(self.path(sub))
        # The filters run as another user: they pass through the folder and write its tmp.
        os.chmod(d, 0o7755)
        for shared in ("out", "pdfspool", "tmp"):
            os.chmod(self.path(shared), 0o7777)
        with open(self.path("cupsd.conf"), "w") as f:
            f.write("Listen %s/cups.sock\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
                    "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                    "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                    "  </Limit>\n</Policy>\n" % d)
        with open(self.path("cups-files.conf"), "w") as f:
            f.write("ServerRoot {0}\nRequestRoot {0}/spool\nCacheDir {0}/cache\n"
                    "StateDir {0}/state\nTempDir {0}/tmp\nServerBin /usr/lib/cups\n"
                    "DataDir /usr/share/cups\nAccessLog {0}/log/access_log\n"
                    "ErrorLog {0}/log/error_log\nPageLog {0}/log/page_log\n"
                    "FileDevice Yes\n".format(d))
        os.environ["CUPS_SERVER"] = self.path("cups.sock")
        self.process = subprocess.Popen(
            ["/usr/sbin/cupsd", "-f", "-c", self.path("cupsd.conf"), "-s",
             self.path("cups-files.conf")], preexec_fn=journey.end_with_parent)
        journey.wait_for(lambda: self.process.poll() is not None or
                         "scheduler is running" in self.run("lpstat", "-r"), "cupsd to answer")
        if self.process.poll() is not None:
            raise journey.JourneyFailure("cupsd ended with %d" % self.process.returncode)
        with open(self.conf, "w") as f:
            f.write("Out {0}/out\nAnonDirName {0}/out\nSpool {0}/pdfspool\nLog {0}/log\n"
                    "Label 0\nGrp root\n".format(d))
        # The queue turns no page itself: what the sheets show is what the program placed.
        self.run("lpadmin", "-p", QUEUE, "-E", "-v", "cups-pdf:/" + QUEUE, "-P", PPD,
                 "-o", "pdftops-renderer-default=pdftocairo",
                 "-o", "printer-error-policy=abort-job", "-o", "pdfAutoRotate-default=false",
                 check=True)
        self.run("lpadmin", "-d", QUEUE, check=True)

    def run(self, *argv, check=False):
        return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              check=check).stdout

    def printed(self):
        """The PDFs cups-pdf wrote, once the queue is idle again."""
        if self.run("lpstat", "-W", "not-completed", "-o", QUEUE).strip():
            return None
        return sorted(os.listdir(self.path("out"))) or None

    def stop(self):
        if os.path.exists(self.conf):
            os.remove(self.conf)
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(30)
        shutil.rmtree(self.folder, ignore_errors=True)


def check_all_pages(j, pdf, titles, blocks, shown):
    """Each sheet of the job is the queue's upright A4 paper with its A3 landscape page turned
    onto it and fitted (its ink taller than wide, most of the sheet's height), and it
    reads its own page's title block: each field of it as the bus gives it for that page, and
    no other page's title."""
    boxes = subprocess.run(["pdfinfo", "-box", "-f", "1", "-l", str(len(titles)), pdf],
                           stdout=subprocess.PIPE, text=True).stdout
    j.check(("Pages:           %d" % len(titles)) in boxes, "every page printed: %s" % boxes)
    for k, title in enumerate(titles, 1):
        media = re.search(r"Page\s+%d MediaBox:\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)" % k,
                          boxes)
        j.check(media and [round(float(v)) for v in media.groups()] == [0, 0, 595, 842],
                "sheet %d on the upright A4 paper: %s" % (k, boxes))
        sheet = pdf_pages.Rendering(pdf, k, j.path())
        left, top, right, bottom = sheet.ink_box()
        j.check(bottom - top > right - left and bottom - top > sheet.height * 3 // 4,
                "sheet %d: the page turned and fitted: ink %r on %dx%d" %
                (k, (left, top, right, bottom), sheet.width, sheet.height))
        text = pdf_pages.page_text(pdf, k)
        for other, t in enumerate(titles, 1):
            j.check((t in text) == (other == k), "sheet %d (page %s shown) and the title %r of "
                    "page %d: %r" % (k, shown, t, other, text))
        for value in blocks[k - 1]:
            j.check(value in text, "sheet %d (page %s shown): its block's %r in %r" %
                    (k, shown, value, text))


def steps(j, cups):
    shown = j.page_number()
    names = sorted({n for n in j.symbol_names() if n.strip()})
    texts = sorted({" ".join(t.split()) for t in j.texts() if t.strip()})
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+f", "File", "Print")
    j.answer("^Print")
    time.sleep(0.2)
    j.key("Return")
    files = journey.wait_for(cups.printed, "cups-pdf to write the job")
    # cups-pdf starts the file's name with the job's title.
    j.check(len(files) == 1 and files[0].startswith("MotorStarter_"),
            "one job, named after the project: %r" % files)
    # Kept in the journey's folder for the one who reads the run.
    pdf = shutil.copy(cups.path("out", files[0]), j.path("printed.pdf"))
    found = pdf_pages.page_text(pdf)
    for text in names + texts:
        j.check(text in found, "%r (page %s) is not found in the printed %r" %
                (text, shown, found))

    # All pages with the middle one shown: "All pages" in the dialog, then Return.
    pages = j.pages()
    titles = [" ".join(str(j.call(p, "IKvnFigure", "Get_Title")).split()) for p in pages]
    blocks = [[v for _, v in j.title_block_fields(p) if v] for p in pages]
    middle = str(j.call(pages[len(pages) // 2], "IKvnPage", "Get_PageNumber"))
    j.release_objects()
    j.go_to_page(middle)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+f", "File", "Print")
    dialog = j.answer("^Print")
    # On its round button: a radio button takes clicks only on its button and text.
    j.click_control("SelectAllPages", dx=8)
    time.sleep(0.5)
    j.screenshot("printing_all_pages.png", j.geometry(dialog))
    j.key("Return")
    first = files[0]
    files = journey.wait_for(lambda: [f for f in cups.printed() or [] if f != first],
                             "cups-pdf to write the second job")
    pdf = shutil.copy(cups.path("out", files[0]), j.path("all pages.pdf"))
    check_all_pages(j, pdf, titles, blocks, middle)


def run_on_private_queue(journey_steps):
    """journey.run(journey_steps) with a scheduler of the journey's own and its cups-pdf queue as
    the default (journey_steps(j, cups)); without cupsd, cups-pdf or a writable /etc/cups it says
    so and passes without printing."""
    cups = PrivateCups()
    if not cups.usable():
        print("cupsd, cups-pdf or a writable /etc/cups is missing: not run")
        return
    try:
        cups.start()
        journey.run(lambda j: journey_steps(j, cups))
    finally:
        cups.stop()


if __name__ == "__main__":
    run_on_private_queue(steps)
