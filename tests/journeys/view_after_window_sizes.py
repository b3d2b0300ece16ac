#!/usr/bin/python3
"""Journey: the sample at the start, its main window restored by a double click on its title
under openbox and maximised again by a second: at each of the three sizes the drawing area,
once its picture has settled, shows the page as View > Redraw draws it there, to its right and
bottom edges, with nothing of an earlier size left in it. Each view is kept as a screenshot
before and after its redraw."""

import journey


def view(j):
    """The drawing area as far as the project tree leaves it in sight."""
    tree = j.geometry(j.wait_window("^Project tree$"), frame=True)
    x, y, w, h = j.view_region()
    if x < tree[0] < x + w:
        w = tree[0] - x
    return (x, y, w, h)


def shown_as_redrawn(j, name):
    region = view(j)
    j.glide(*j.drawing_spot(0.5, 0.5))
    shown = j.settled_picture(region, "the view %s settled" % name)
    j.screenshot(name + ".png", region)
    j.check(j.region_colours(region) > 2, "the page drawn in the view %s" % name)
    j.menu_item("alt+v", "View", "Redraw")
    j.glide(*j.drawing_spot(0.5, 0.5))
    redrawn = j.settled_picture(region, "the redrawn view %s settled" % name)
    j.screenshot(name + "_redrawn.png", region)
    j.check(shown == redrawn, "the view %s showed what a redraw does not (%s.png, %s_redrawn.png)"
            % (name, name, name))
    return region


def steps(j):
    first = shown_as_redrawn(j, "at_the_start")
    j.title_double_click()
    restored = shown_as_redrawn(j, "restored")
    j.check(restored[2:] != first[2:],
            "the restored window's view %r of another size than the first %r" % (restored, first))
    j.title_double_click()
    again = shown_as_redrawn(j, "maximised_again")
    j.check(again == first, "the view maximised again %r as at the start %r" % (again, first))


journey.run(steps)
