#!/usr/bin/python3
"""Journey: Lists > Part to file... on the sample. The dialog proposes the project's folder and
name; every field is chosen (>>), Excel, a file name typed in lower case ("parts.xlsx") and OK:
the dialog closes without asking to keep a definition "*.pff", the file keeps the typed name,
and the workbook read by openpyxl holds one row per article of the sample's components (about
15), each with the designation and article the object model gives its symbols and the symbol's
title (-Q1 the motor protective breaker). The same list as separated text, read by Python's
csv module, holds the same rows."""

import csv
import os

import journey
import openpyxl
import part_rows

TITLE = "^Parts list to file$"
# The fields whose columns are read, by the names the dialog lists them with (the database's
# fields, when there is one, come before them).
NAME, ARTICLE, TITLE_COLUMN = "Name", "Article", "Symbol title"


def click(j, control):
    x, y, w, h = j.control_rect(control)
    j.click(x + w // 2, y + h // 2)


def trimmed(row):
    """A row without its empty cells at the end (a workbook need not hold them)."""
    while row and not row[-1]:
        row = row[:-1]
    return row


def write_list(j, format_button, name):
    """Part to file with every field, the format of that button and the typed file name; back
    when the dialog has closed (a question in its place fails): the proposed file and the
    column of each field by its name (the last of a name, the program's own after the
    database's)."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+l", "Lists", "Part to file...")
    j.answer(TITLE)
    proposed = j.dialog_text("ListFileBox")
    click(j, "IncAllBtn")
    chosen = journey.wait_for(lambda: j.dialog_text("DstList"), "the fields chosen").split("|")
    columns = {field.rstrip(":"): k for k, field in enumerate(chosen)}
    click(j, format_button)
    click(j, "ListFileBox")
    j.key("ctrl+a")
    j.type(j.path("work", name))
    click(j, "OKBtn")
    journey.wait_for(lambda: not j.windows(TITLE) or j.windows("^MrlCAD$"),
                     "the dialog to close")
    j.check(not j.windows("^MrlCAD$"), "a question after OK: %s" % j.xdotool(
        "search", "--name", "^MrlCAD$", "getwindowname").strip())
    j.wait_window_gone(TITLE)
    return proposed, columns


def steps(j):
    expected = part_rows.components(j)
    j.check(len(expected) >= 12, "the sample's articles: %r" % expected)

    proposed, columns = write_list(j, "FormatGrp2", "parts.xlsx")
    name, article, title = (columns[f] for f in (NAME, ARTICLE, TITLE_COLUMN))
    j.check(proposed == j.path("work", "MotorStarter-PRT.CSV"),
            "the dialog proposed %r, not the project's folder and name" % proposed)
    files = os.listdir(j.path("work"))
    j.check("parts.xlsx" in files, "the typed name is not kept: %r" % files)

    sheet = openpyxl.load_workbook(j.path("work", "parts.xlsx")).active
    rows = [trimmed(["" if v is None else str(v) for v in row])
            for row in sheet.iter_rows(values_only=True)]
    articles = [row[article] for row in rows]
    j.check(sorted(articles) == sorted(expected),
            "the rows' articles %r, the sample's %r" % (articles, sorted(expected)))
    for row in rows:
        names = expected[row[article]]
        j.check(part_rows.designates(row[name], names),
                "row %r: not the designation of %r" % (row, names))
        j.check(row[title], "row %r has no description" % row)
    q1 = [row for row in rows if row[name] == "-Q1"]
    j.check(len(q1) == 1 and q1[0][title].startswith("Motor protective"),
            "-Q1's rows: %r" % q1)

    # The same list as separated text.
    write_list(j, "FormatGrp0", "parts.csv")
    with open(j.path("work", "parts.csv"), newline="", encoding="cp1252") as f:
        text_rows = [trimmed(row) for row in csv.reader(f)]
    j.check(text_rows == rows, "the text list %r differs from the workbook %r" %
            (text_rows, rows))


journey.run(steps, first_start=True)
