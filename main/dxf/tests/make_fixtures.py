"""Writes the foreign DXF fixtures of the reader tests with ezdxf (run by hand; the files are
committed): the same small drawing in R12, R2000, R2010 and R2018, and R2000 as binary DXF;
kinds the database keeps only as they were read (points, dimensions, multilines, images, a
paper-space viewport) and objects of its own (a group, an image definition, a record) in
R2000."""
import os
import sys

import ezdxf


def drawing(version):
    doc = ezdxf.new(version)
    doc.layers.add("WIRES", color=1)
    doc.layers.add("HIDDEN", color=5).off()
    doc.linetypes.add("DASHED2", pattern=[0.75, 0.5, -0.25], description="Dashed __ __")
    block = doc.blocks.new("RELAY")
    block.add_line((0, 0), (10, 0))
    block.add_circle((5, 0), 2)
    block.add_attdef("NAME", (0, 5), dxfattribs={"height": 2.5})
    block.add_attdef("TYPE", (0, 8), dxfattribs={"height": 2.5})
    msp = doc.modelspace()
    msp.add_line((1.5, 2.25), (100, 50), dxfattribs={"layer": "WIRES"})
    msp.add_circle((20, 30), 5, dxfattribs={"layer": "HIDDEN"})
    msp.add_arc((40, 40), 10, 0, 90)
    msp.add_text("Motor M1 \u00e5 \u20ac", dxfattribs={"insert": (5, 6), "height": 3.5})
    ref = msp.add_blockref("RELAY", (50, 60))
    ref.add_attrib("NAME", "-K1", (50, 65))
    ref.add_attrib("TYPE", "Contactor", (50, 68))
    msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], dxfattribs={"layer": "WIRES"})
    if version != "R12":
        msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (20, 0), (20, 20)], close=True)
        msp.add_mtext("First line\\PSecond", dxfattribs={"insert": (70, 80), "char_height": 2.5})
        msp.add_ellipse((60, 60), major_axis=(10, 0), ratio=0.5)
        msp.add_spline([(0, 0), (10, 10), (20, 0), (30, 10)])
    return doc


def extras():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_point((3, 4))
    msp.add_linear_dim(base=(0, 10), p1=(0, 0), p2=(30, 0)).render()
    msp.add_mline([(0, 20), (40, 20), (40, 40)])
    image_def = doc.add_image_def("plan.png", size_in_pixel=(640, 480))
    msp.add_image(image_def, insert=(50, 0), size_in_units=(6.4, 4.8))
    line = msp.add_line((0, 50), (10, 50))
    doc.groups.new("WIRES").extend([line])
    xrecord = doc.rootdict.add_xrecord("MRL_TEST")
    xrecord.reset([(1, "kept"), (90, 7)])
    doc.layout("Layout1").add_viewport(center=(100, 100), size=(80, 60), view_center_point=(20, 20), view_height=50)
    return doc


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures")
    for version in ("R12", "R2000", "R2010", "R2018"):
        drawing(version).saveas(os.path.join(folder, f"foreign_{version}.dxf"))
    drawing("R2000").saveas(os.path.join(folder, "foreign_R2000_binary.dxf"), fmt="bin")
    extras().saveas(os.path.join(folder, "foreign_extras_R2000.dxf"))
