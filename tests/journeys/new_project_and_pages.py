#!/usr/bin/python3
"""Journey: a new project by Ctrl+N (its project data taken with OK), then from its first page
Insert > Page... once for each of the eight kinds the New page dialog offers (the standard page
first: it is offered on the last page only), chosen with the arrow keys and taken with Return.
The kinds that ask more get their answers: the unit list and the standard page the sample as
their file (its pages come in, their numbers not kept, or their components renamed when the
rename check asks), the divider its chapter title, the normal page and the parts list the empty
page of the template dialog. The project is saved under a name of its own
(Ctrl+S asks where) and opened by a new start of the program: it has the pages it had before the
save, of the same kinds."""

import journey

NORMAL, IGNORE, UNIT, INDEX, PART, COMP, DIVIDER, STANDARD = 0, 1, 2, 3, 4, 6, 13, 17
# The dialog's items, top to bottom, as page functions.
KINDS = [NORMAL, IGNORE, UNIT, INDEX, PART, COMP, DIVIDER, STANDARD]


def functions(j):
    return j.page_functions()


def steps(j):
    sample = j.program_file("Samples", "MotorStarter.PRO")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.new_project()
    j.expect(lambda: functions(j), [NORMAL], "a new project of one normal page")

    # The standard page is offered only on the last page: it goes first, while the project has
    # one page.
    for item in [len(KINDS) - 1] + list(range(len(KINDS) - 1)):
        kind = KINDS[item]
        before = functions(j)
        j.insert_page(item)
        if kind in (UNIT, STANDARD):
            j.answer("^Open a unit$" if kind == UNIT else "^Open a standard project$")
            j.type_file_name(sample)
            j.key("Return")
            # Once the project has components of its own, the rename check asks about the
            # file's (OK renames them), and its answer stands in for the question about the
            # inserted pages' numbers; before, only that question comes (No).
            j.answer("^(MrlCAD|Inserting symbols)$")
            if j.windows("^Inserting symbols$"):
                j.key("Return")
                j.wait_window_gone("^Inserting symbols$")
            else:
                j.key("alt+n")
        elif kind in (NORMAL, PART):
            # The program's normal page and parts list templates are offered: the empty page,
            # chosen first.
            j.answer("^New$")
            j.key("Return")
            j.wait_window_gone("^New$")
        elif kind == DIVIDER:
            j.answer("^Divider$")
            j.type("Controls")
            j.key("Return")
        if kind in (UNIT, STANDARD):
            # The file's pages, as they are there.
            j.expect(lambda: len(functions(j)) > len(before), True,
                     "the sample's pages inserted for kind %d" % kind)
        else:
            j.expect(lambda: functions(j), before[:1] + [kind] + before[1:],
                     "a page of kind %d after the first page" % kind)
    made = functions(j)

    target = j.path("work", "Pages.PRO")
    j.save_new_as(target)

    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([target])
    j.expect(lambda: functions(j), made, "the reopened project's pages")


journey.run(steps)
