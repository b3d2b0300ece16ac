"""Writes the view fixtures with ezdxf (run by hand; the files are committed): a drawing without
saved extents whose two layouts "A" and "a" hold one viewport each (scale 0.02 and 1), a
switched-off viewport, and two named views; a plain R12 drawing and one registering EPLAN."""
import os
import sys

import ezdxf


def views(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (400, 200))
    msp.add_circle((100, 100), 20)
    msp.add_circle((300, 100), 10)
    first = doc.layout("Layout1")
    first.rename("A")
    first.add_viewport(center=(100, 80), size=(80, 60), view_center_point=(200, 100),
                       view_height=3000)
    second = doc.layouts.new("a")
    second.add_viewport(center=(50, 50), size=(40, 30), view_center_point=(10, 20),
                        view_height=30)
    off = second.add_viewport(center=(150, 50), size=(40, 30), view_center_point=(0, 0),
                              view_height=30)
    off.dxf.status = 0
    doc.views.new("Left", dxfattribs={"center": (50, 100), "width": 100, "height": 200})
    doc.views.new("Right", dxfattribs={"center": (300, 100), "width": 200, "height": 100})
    doc.header["$EXTMIN"] = (1e20, 1e20, 1e20)
    doc.header["$EXTMAX"] = (-1e20, -1e20, -1e20)
    doc.saveas(path)
    # This ezdxf writes no standard scale (group 75); 1 is the custom scale, paper height / view
    # height, given to every viewport.
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("AcDbViewport\n", "AcDbViewport\n 75\n1\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def plain_r12(path, app=None):
    doc = ezdxf.new("R12")
    if app:
        doc.appids.new(app)
    doc.modelspace().add_line((0, 0), (100, 50))
    doc.header["$EXTMIN"] = (0, 0, 0)
    doc.header["$EXTMAX"] = (100, 50, 0)
    doc.saveas(path)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures")
    views(os.path.join(out, "views_R2000.dxf"))
    plain_r12(os.path.join(out, "plain_R12.dxf"))
    plain_r12(os.path.join(out, "eplan_R12.dxf"), "EPLAN")
