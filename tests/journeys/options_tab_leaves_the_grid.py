#!/usr/bin/python3
"""Journey: Options > Project data... and Options > Page data... by the menu's keys, then Tab
through the page: Tab enters the data grid and leaves it for the page's next control, also from
a cell being typed into (what was typed stays in the cell); the remarks take no Tab either, and
the whole round comes back to where it started."""

import journey


def focused(j):
    return str(j.system_variable("FocusedControl"))


def tab_round(j):
    """Tab pressed until the keys come back to the control they started on: the controls they
    went through (one name may stand for several unnamed ones in a row). Keys kept in one
    control never come back round."""
    start = focused(j)
    seen = [start]
    for _ in range(60):
        j.key("Tab")
        now = focused(j)
        if now == start:
            return seen
        seen.append(now)
    raise journey.JourneyFailure("Tab never came back round to %s: %r" % (start, seen))


def through_grid(j, item, grid):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+o", "Options", item)
    j.answer("^Options$")
    seen = tab_round(j)
    j.check(grid in seen, "Tab reaches the grid %s: %r" % (grid, seen))
    after = seen[seen.index(grid) + 1] if seen.index(grid) + 1 < len(seen) else seen[0]
    j.check(after != grid, "Tab leaves the grid %s: %r" % (grid, seen))

    # Tab into the grid again, type into its cell and Tab: the keys leave with the text kept.
    while focused(j) != grid:
        j.key("Tab")
    # The value column: the names are not typed over.
    j.key("Right")
    j.type("Tabbed")
    j.expect(lambda: focused(j), grid, "a cell of %s being typed into" % grid)
    j.key("Tab")
    j.expect(lambda: focused(j) != grid, True, "Tab out of the cell being typed into")
    j.expect(lambda: j.control_text(grid)[0], "Tabbed", "the typed text kept in its cell")
    j.key("Escape")
    j.wait_window_gone("^Options$")
    return seen


def steps(j):
    project = through_grid(j, "Project data...", "ProjectData")
    j.check("CommentsList" in project, "Tab reaches the remarks: %r" % project)
    j.check(project[project.index("CommentsList") + 1:][:1] != ["CommentsList"],
            "Tab leaves the remarks: %r" % project)
    through_grid(j, "Page data...", "LocalPageData")


journey.run(steps)
