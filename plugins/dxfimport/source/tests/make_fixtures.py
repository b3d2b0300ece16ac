"""Writes the drawing-source fixtures with ezdxf (run by hand; the files are committed): one
drawing of every modelled kind in R12, R2000, R2010 and R2018 and as binary R2000, a Cyrillic
text in R12 (ANSI_1251) and R2010, a paper-space viewport with a standard scale, and the kinds
drawn only by taking them apart (dimension, leader, tolerance, meshes, hatches), and dimensions
written with their blocks and without."""
import os
import sys

import ezdxf


def drawing(version):
    doc = ezdxf.new(version)
    doc.layers.add("WIRES", color=1)
    if version >= "R2004":
        doc.layers.get("WIRES").rgb = (10, 20, 30)
    doc.linetypes.add("DASHED2", pattern=[0.75, 0.5, -0.25], description="Dashed __ __")
    if version != "R12":
        doc.styles.add("FACE", font="arial.ttf")
    coil = doc.blocks.new("COIL", base_point=(1, 1))
    coil.add_circle((6, 1), 2)
    coil.add_line((1, 1), (4, 1))
    coil.add_arc((6, 6), 3, 0, 90)
    msp = doc.modelspace()
    attribs = {"layer": "WIRES", "color": 3, "linetype": "DASHED2"}
    if version != "R12":
        attribs["lineweight"] = 35
    msp.add_line((1.5, 2.25), (100, 50), dxfattribs=attribs)
    circle = msp.add_circle((20, 30), 5)
    if version >= "R2004":
        circle.rgb = (200, 100, 50)
    msp.add_arc((40, 40), 10, 30, 200)
    msp.add_solid([(0, 0), (5, 0), (0, 5), (5, 5)])
    msp.add_point((3, 4))
    msp.add_3dface([(0, 0, 0), (1, 0, 1), (1, 1, 2), (0, 1, 0)])
    msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], dxfattribs={"layer": "WIRES"})
    poly = msp.add_polyline2d([(30, 0), (40, 0), (40, 10)], close=True)
    poly.vertices[0].dxf.bulge = 1.0
    msp.add_polyline3d([(0, 0, 0), (5, 5, 5), (10, 0, -3)])
    msp.add_blockref("COIL", (50, 60), dxfattribs={"xscale": 2, "yscale": 1})
    msp.add_text("Motor", dxfattribs={"insert": (5, 6), "height": 3.5})
    if version != "R12":
        msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (20, 0), (20, 20)], close=True)
        msp.add_ellipse((60, 60), major_axis=(10, 5), ratio=0.5, start_param=0.5, end_param=4)
        msp.add_spline([(0, 0), (10, 10), (20, 0), (30, 10)])
        msp.add_mtext("First line\\PSecond", dxfattribs={"insert": (70, 80), "char_height": 2.5})
    layout = doc.layout("Layout1")
    vp = layout.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(20, 20),
                             view_height=120)
    if version != "R12":
        vp.dxf.status = 2
    doc.header["$CLAYER"] = "WIRES"
    doc.header["$MEASUREMENT"] = 1
    return doc


def cyrillic(version):
    doc = ezdxf.new(version)
    if version == "R12":
        # ezdxf writes $DWGCODEPAGE from the document's encoding, not from the header.
        doc.encoding = "cp1251"
    doc.modelspace().add_text("Двигатель М1", dxfattribs={"insert": (0, 0), "height": 2.5})
    return doc


def explode(version):
    """The kinds that are drawn only by taking them apart."""
    doc = ezdxf.new(version, setup=True)
    msp = doc.modelspace()
    dim = msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(40, 0))
    dim.render()
    msp.add_leader([(50, 0), (60, 10), (70, 10)])
    msp.new_entity("TOLERANCE", {"insert": (80, 0), "content": "{\\Fgdt;j}%%v0.1", "extrusion": (0, 0, 1),
                                 "x_axis_vector": (0, 1, 0), "dimstyle": "Standard"})
    mesh = msp.add_polymesh(size=(2, 3))
    for m in range(2):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (100 + 10 * n, 10 * m, 0))
    face = msp.add_polyface()
    face.append_face([(0, 50, 0), (10, 50, 0), (10, 60, 0), (0, 60, 0)])
    # A 40 x 20 square hatched by vertical lines 2 apart, and one by dashes.
    lines = msp.add_hatch()
    lines.set_pattern_fill("USER", definition=[[90, (0, 0), (-2, 0), []]])
    lines.paths.add_polyline_path([(200, 0), (240, 0), (240, 20), (200, 20)], is_closed=True)
    dashes = msp.add_hatch()
    dashes.set_pattern_fill("USER", definition=[[0, (0, 0), (0, 5), [6, -4]]])
    dashes.paths.add_polyline_path([(300, 0), (320, 0), (320, 10), (300, 10)], is_closed=True)
    solid = msp.add_hatch(color=2)
    solid.paths.add_polyline_path([(400, 0), (420, 0), (420, 10), (400, 10)], is_closed=True)
    return doc


def dimensions(with_blocks):
    """A dimension of every kind (linear four times) rendered by ezdxf; as
    some programs write them, without their blocks (no group 2), or with them."""
    doc = ezdxf.new("R2000", setup=True)
    msp = doc.modelspace()
    style = {"dimstyle": "Standard"}
    dims = [
        msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(40, 0), **style),
        msp.add_linear_dim(base=(60, 0), p1=(50, 0), p2=(50, 30), angle=90, **style),
        msp.add_linear_dim(base=(100, 30), p1=(80, 0), p2=(120, 20), angle=30, **style),
        msp.add_aligned_dim(p1=(140, 0), p2=(170, 40), distance=10, **style),
        msp.add_radius_dim(center=(200, 20), radius=15, angle=45, **style),
        msp.add_diameter_dim(center=(250, 20), radius=12.5, angle=30, **style),
        msp.add_angular_dim_2l(base=(320, 10), line1=((290, 0), (330, 0)),
                               line2=((290, 0), (320, 30)), **style),
        msp.add_angular_dim_3p(base=(370, 25), center=(350, 0), p1=(390, 0), p2=(350, 40),
                               **style),
        msp.add_ordinate_x_dim(feature_location=(420, 15), offset=(0, 20), origin=(400, 0),
                               **style),
    ]
    for dim in dims:
        dim.render()
        if not with_blocks:
            name = dim.dimension.dxf.geometry
            dim.dimension.dxf.discard("geometry")
            doc.blocks.delete_block(name, safe=False)
    return doc


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures")
    for version in ("R12", "R2000", "R2010", "R2018"):
        drawing(version).saveas(os.path.join(folder, f"source_{version}.dxf"))
    drawing("R2000").saveas(os.path.join(folder, "source_R2000_binary.dxf"), fmt="bin")
    cyrillic("R12").saveas(os.path.join(folder, "cyrillic_R12.dxf"))
    cyrillic("R2010").saveas(os.path.join(folder, "cyrillic_R2010.dxf"))
    explode("R2000").saveas(os.path.join(folder, "explode_R2000.dxf"))
    dimensions(True).saveas(os.path.join(folder, "dimensions_R2000.dxf"))
    dimensions(False).saveas(os.path.join(folder, "dimensions_without_blocks_R2000.dxf"))
