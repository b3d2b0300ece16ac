#!/usr/bin/python3
"""Journey: what the next start opens. On the sample, another project is opened by Ctrl+O and
closed again (File > Close), and the program is ended with the sample open: the next start
without a file opens the sample, not the project opened last. Then the program is started in the
work folder on the bare name of a project there (mrlcad S.PRO): that project opens, it is not
"not found"."""

import os
import shutil

import journey


def active_file(j):
    return str(j.call(j.document(), "IKvnDocument", "Get_FileName"))


def steps(j):
    sample = active_file(j)
    other = j.path("work", "Other.PRO")
    shutil.copy(j.project, other)
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("ctrl+o")
    j.answer("^Open")
    j.type_file_name(other)
    j.key("Return")
    j.expect(lambda: active_file(j), other, "the other project opened")
    j.menu_item("alt+f", "File", "Close")
    j.expect(lambda: active_file(j), sample, "the sample active again")
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)

    j.start_program([])
    j.expect(lambda: active_file(j), sample, "the project open at the end opened again")
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)

    shutil.copy(j.project, j.path("work", "S.PRO"))
    j.start_program(["S.PRO"], cwd=j.path("work"))
    j.expect(lambda: active_file(j), j.path("work", "S.PRO"),
             "the project named relative to the start's folder")
    j.check(not j.windows("^MrlCAD$"), "a message at the start")


journey.run(steps)
