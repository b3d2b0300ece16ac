#!/usr/bin/python3
"""Journey: on the sample a parts list page inserted (Insert > Page..., its template) and the
project saved, File > Print on a queue of the journey's own. The page list shows each entry in
three columns, the change marker, the page's kind and the entry text, each in full and where the
list draws it in every row: run together into one text, the kind and the text moved with what
stood before them ("!  STK", "GRP")."""

import re

import journey
from printing import run_on_private_queue


def steps(j):
    pages = len(j.pages())
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.insert_page_from_template(4)  # normal, ignored, unit, index, parts list
    j.expect(lambda: len(j.pages()), pages + 1, "the parts list page inserted")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("ctrl+s")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), True,
             "the project saved")
    kinds = {}
    for page in j.pages():
        number = str(j.call(page, "IKvnPage", "Get_PageNumber"))
        kinds[number] = "STK" if str(j.call(page, "IKvnFigure", "Get_Title")) == \
            "Parts list" else None
    j.release_objects()

    j.menu_item("alt+f", "File", "Print")
    dialog = j.answer("^Print")
    j.click_control("PageList")
    j.key("Home")
    rows = []
    for k in range(len(kinds)):
        if k:
            j.key("Down")
        j.expect(lambda: len(j.control_text("PageList")[0].split("\n")) == 3 and
                 re.match(r"\s*%d: " % (k + 1), j.control_text("PageList")[0].split("\n")[2])
                 is not None, True, "entry %d shown as marker, kind and text: %r" %
                 (k + 1, j.control_text("PageList")))
        shown, whole = j.control_text("PageList")
        j.check(whole, "entry %d shown whole in its columns: %r" % (k + 1, shown))
        rows.append(shown.split("\n"))
    j.screenshot("page_list.png", j.geometry(dialog))
    for marker, kind, text in rows:
        number = text.split(":")[0].strip()
        j.check(marker in ("", "+", "!", "+!"), "entry %r: the marker %r" % (text, marker))
        j.check(kind == (kinds[number] or kind) and kind in ("DIA", "GRP", "STK"),
                "entry %r: the kind %r" % (text, kind))
    # The inserted page was changed in this session and saved since.
    j.check([m for m, _, t in rows if kinds[t.split(":")[0].strip()]] == ["!"],
            "the parts list page marked changed and saved: %r" % rows)
    j.check(any(not m for m, _, _ in rows), "a page without a marker: %r" % rows)
    j.key("Escape")
    j.wait_window_gone("^Print")


run_on_private_queue(lambda j, cups: steps(j))
