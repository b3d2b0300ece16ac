#!/usr/bin/python3
"""Journey: every page of an exported PDF carries its own title block, whichever page is shown.
On the sample, with the middle page shown (Page Down), then the last, File > Export > PDF by the
menu's keys; then a command file (FILESAVEAS .PDF) on a fresh start, the first page shown; then
the cable plan built from the Tools menu and the project with its plan pages exported once more,
its last plan page shown. pdftotext reads each page's words inside its title block's box: they
hold each field of that page's title block as the bus gives it for that page (whose title and
number are the page's own), and besides the fields only the block's fixed labels, the same on
every page with that kind of block; and no text of a block runs across one of its lines."""

import journey
import pdf_pages


def steps(j):
    # Read before the exports: a restart must not change what the pages' blocks hold.
    blocks = pdf_pages.title_blocks(j)
    numbers = [b[0] for b in blocks]
    for shown in (numbers[len(numbers) // 2], numbers[-1]):
        j.go_to_page(shown)
        target = j.path("work", "shown %s.pdf" % shown)
        pdf_pages.check_title_blocks(j, pdf_pages.export(j, target), blocks)

    # A command file on a fresh start: the first page shown.
    beside = pdf_pages.export_by_command_file(j)
    j.check(j.page_number() == numbers[0], "the first page shown: %s" % j.page_number())
    pdf_pages.check_title_blocks(j, beside, blocks)

    # A generated project: the cable plan's pages added by its program, the last one shown.
    j.plan_from_tools("Graphical cable plan", "^Create new graphical cable plan$", "ostrell",
                      "Graphical Cableplan", 12, "title_blocks_plan.png")
    blocks = pdf_pages.title_blocks(j)
    j.check(len(blocks) > len(numbers), "plan pages added: %r" % [b[0] for b in blocks])
    j.go_to_page(blocks[-1][0])
    pdf = pdf_pages.export(j, j.path("work", "with the plan.pdf"))
    pdf_pages.check_title_blocks(j, pdf, blocks)
    # The plan's pages' texts (their page numbers among them) keep to their cells.
    pdf_pages.check_title_block_cells(j, pdf, blocks)


journey.run(steps, settings=pdf_pages.SETTINGS)
