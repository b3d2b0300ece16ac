#!/usr/bin/python3
"""Journey: on the sample's page 2 a client's zoom all (IKvnDocument.ZoomAll, then
IKvnApplication.ZoomAll after a zoom in by the wheel) changes the view's zoom box and the
window's picture with it: the window repaints what the new box shows."""

import journey


def zoom_all(j, target, iface, what):
    # The pointer rests outside the view, so that no cross-hair is in the picture.
    region = j.view_region()
    zoom = j.system_variable("CurrentZoom")
    before = j.picture(region)
    j.call(target, iface, "ZoomAll")
    journey.wait_for(lambda: j.system_variable("CurrentZoom") != zoom,
                     "the zoom box of %s to change" % what)
    journey.wait_for(lambda: j.picture(region) != before,
                     "the window's picture to follow the zoom box of %s" % what)


def steps(j):
    j.go_to_page("2")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.key("Escape")
    j.move(5, 5)
    zoom_all(j, j.document(), "IKvnDocument", "IKvnDocument.ZoomAll")
    # A zoom in by the wheel, then the application's zoom all, which shows the page again.
    j.glide(*j.drawing_spot(0.3, 0.3))
    zoom = j.system_variable("CurrentZoom")
    j.xdotool("click", "4")
    journey.wait_for(lambda: j.system_variable("CurrentZoom") != zoom, "the wheel to zoom in")
    j.move(5, 5)
    zoom_all(j, j.app, "IKvnApplication", "IKvnApplication.ZoomAll")


journey.run(steps)
