#!/usr/bin/python3
"""Journey: Lists > Part to file... on the sample, every field chosen (>>), the format switched to
Excel and the dialog closed by Close: it closes without asking to save changes to a definition
"*.pff" (there is no such file). Opened again, the dialog has the fields and the format it was
left with: OK at once writes a workbook whose rows, read by openpyxl, hold every field."""

import journey
import openpyxl
import part_rows

TITLE = "^Parts list to file$"
ARTICLE = 2  # the column of the article among all the fields in the order offered


def click(j, control):
    x, y, w, h = (int(v) for v in j.system_variable("WidgetRect " + control))
    j.click(x + w // 2, y + h // 2)


def open_dialog(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+l", "Lists", "Part to file...")
    j.answer(TITLE)


def closed_without_question(j, what):
    journey.wait_for(lambda: not j.windows(TITLE) or j.windows("^MrlCAD$"), what)
    question = j.windows("^MrlCAD$")
    j.check(not question, "%s: a question %r" % (
        what, question and j.dialog_text("Line1")))


def steps(j):
    expected = part_rows.components(j)
    open_dialog(j)
    click(j, "IncAllBtn")
    click(j, "FormatGrp2")
    j.expect(lambda: j.dialog_text("ListFileBox").endswith(".XLSX"), True,
             "the list file takes the workbook's extension")
    click(j, "CloseBtn")
    closed_without_question(j, "Close")

    open_dialog(j)
    target = j.dialog_text("ListFileBox")
    j.check(target.endswith(".XLSX"), "opened again, the format is not Excel: %r" % target)
    click(j, "OKBtn")
    closed_without_question(j, "OK")
    sheet = openpyxl.load_workbook(target).active
    rows = [["" if v is None else str(v) for v in row] for row in sheet.iter_rows(values_only=True)]
    j.check(rows and all(len(row) > ARTICLE for row in rows),
            "the fields chosen before: the rows %r" % rows[:3])
    j.check(sorted(row[ARTICLE] for row in rows) == sorted(expected),
            "the rows' articles %r, the sample's %r" % ([row[ARTICLE] for row in rows],
                                                        sorted(expected)))


journey.run(steps)
