#!/usr/bin/python3
"""Journey: every page of an exported PDF carries its own title block, whichever page is shown.
On the sample, with the middle page shown (Page Down), then the last, File > Export > PDF by the
menu's keys; then a command file (FILESAVEAS .PDF) on a fresh start, the first page shown; then
the cable plan built from the Tools menu and the project with its plan pages exported once more,
its last plan page shown. pdftotext reads each page's words inside its title block's box: they
hold each field of that page's title block as the bus gives it for that page (whose title and
number are the page's own), and besides the fields only the block's fixed labels, the same on
every page with that kind of block."""

import os
import re
import subprocess

import journey

def tool(*argv):
    run = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return run.stdout


def words(text):
    return sorted(text.split())


def pdf_block_words(path, number, box):
    """The words pdftotext reads on page number of the PDF inside the box, 2 mm around it (the
    PDF page is the drawing's page: 1/1000 mm to points, its top-left corner the origin)."""
    size = re.search(r"Page\s+%d size:\s+([\d.]+) x ([\d.]+) pts" % number,
                     tool("pdfinfo", "-f", str(number), "-l", str(number), path))
    height = float(size.group(2))
    left, top, right, bottom = box

    def pt(v):
        return v * 72.0 / 25400.0
    grow = 2000
    crop = (pt(left - grow), height - pt(top + grow), pt(right - left + 2 * grow),
            pt(top - bottom + 2 * grow))
    x, y, w, h = (str(round(v)) for v in crop)
    return words(tool("pdftotext", "-f", str(number), "-l", str(number), "-r", "72",
                      "-x", x, "-y", y, "-W", w, "-H", h, path, "-"))


def expected_blocks(j):
    """Per page, in file order: its title block's box and fields over the bus, checked against
    the page's own title and number."""
    blocks = []
    count = len(j.pages())
    for page in j.pages():
        box = j.symbol_rect(j.title_block_symbol(page))
        shown = j.title_block_fields(page)
        number = str(j.call(page, "IKvnPage", "Get_PageNumber"))
        title = " ".join(str(j.call(page, "IKvnFigure", "Get_Title")).split())
        j.check((22, number) in shown and (23, title) in shown,
                "page %s (%r) of %d: its own number and title in its block over the bus: %r" %
                (number, title, count, shown))
        blocks.append((number, box, shown))
    j.release_objects()
    return blocks


def check_pdf(j, path, blocks, shown_page):
    j.check(os.path.exists(path), "the PDF %s written" % path)
    labels = {}
    for k, (number, box, shown) in enumerate(blocks, 1):
        found = pdf_block_words(path, k, box)
        rest = list(found)
        for _, value in shown:
            for w in value.split():
                j.check(w in rest, "page %s of the PDF (page %s shown): %r of its block's %r "
                        "not in its title block %r" % (number, shown_page, w, value, found))
                rest.remove(w)
        # A kind of title block, known by its fields, has the same labels on every page.
        kind = tuple(sorted(n for n, _ in shown))
        labels.setdefault(kind, rest)
        j.check(rest == labels[kind], "page %s of the PDF (page %s shown): besides its fields "
                "the block holds %r, another page with that block %r" %
                (number, shown_page, rest, labels[kind]))
    j.check(all(labels.values()), "the title blocks' labels read: %r" % labels)


def steps(j):
    blocks = expected_blocks(j)
    numbers = [b[0] for b in blocks]
    for shown in (numbers[len(numbers) // 2], numbers[-1]):
        j.go_to_page(shown)
        target = j.path("work", "shown %s.pdf" % shown)
        j.export_pdf(target)
        check_pdf(j, target, blocks, shown)

    # A command file on a fresh start: the first page shown.
    beside = j.export_pdf_by_command_file()
    j.check(j.page_number() == numbers[0], "the first page shown: %s" % j.page_number())
    check_pdf(j, beside, blocks, numbers[0])

    # A generated project: the cable plan's pages added by its program, the last one shown.
    built, _ = j.plan_from_tools("Graphical cable plan", "^Create new graphical cable plan$",
                                 "ostrell", "Graphical Cableplan", 12, "title_blocks_plan.png")
    blocks = expected_blocks(j)
    j.check(len(blocks) > len(numbers), "plan pages added: %r" % [b[0] for b in blocks])
    j.go_to_page(blocks[-1][0])
    target = j.path("work", "with the plan.pdf")
    j.export_pdf(target)
    check_pdf(j, target, blocks, blocks[-1][0])


journey.run(steps, settings="[PDFExport]\nOpenPDFFile=No\n")
