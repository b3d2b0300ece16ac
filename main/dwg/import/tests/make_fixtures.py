"""Writes the DXF drawings of the import tests with ezdxf (run by hand with the system's Python;
the files are committed). relay_page.dxf: blocks of the sample library's relay coil and make
contact with name and type attributes, the free texts k1 and 13 beside the coil and its upper
pin, a page title text and a wire. wire_page.dxf: lines with wire-number texts on the layer
WIRENO, one of them too far from every line, and a name text on the layer NAMES. veks_page.dxf: circles of 1 mm (alone, and on a listed DOT
block) and of 0.75 mm, a switch block named +S1, and the blocks of the symbols they become."""
import os
import sys

import ezdxf


def relay_page(path):
    doc = ezdxf.new("R2000")
    for name in ("IEC_COIL", "IEC_NO"):
        block = doc.blocks.new(name)
        block.add_line((-3, -1.75), (3, -1.75))
        block.add_attdef("NAME", (4, 0), dxfattribs={"height": 2.5})
        block.add_attdef("TYPE", (4, -3), dxfattribs={"height": 2.5})
    msp = doc.modelspace()
    coil = msp.add_blockref("IEC_COIL", (100, 100))
    coil.add_attrib("TYPE", "Contactor coil", (104, 97))
    contact = msp.add_blockref("IEC_NO", (160, 100))
    contact.add_attrib("NAME", "-K2", (164, 100))
    msp.add_text("k1", dxfattribs={"insert": (104, 100), "height": 2.5})
    msp.add_text("13", dxfattribs={"insert": (101, 106), "height": 2.5})
    msp.add_text("#PAGETITLE#Motor control", dxfattribs={"insert": (20, 20), "height": 3.5})
    msp.add_line((100, 105), (100, 150))
    doc.saveas(path)


def wire_page(path):
    doc = ezdxf.new("R2000")
    doc.layers.add("WIRENO")
    doc.layers.add("WIRES")
    msp = doc.modelspace()
    msp.add_line((50, 100), (250, 100), dxfattribs={"layer": "WIRES"})
    msp.add_line((50, 150), (250, 150), dxfattribs={"layer": "WIRES"})
    for text, x, y in (("101", 80, 102), ("102", 80, 152), ("103", 80, 125)):
        msp.add_text(text, dxfattribs={"insert": (x, y), "height": 2.5, "layer": "WIRENO"})
    msp.add_text("#PAGETITLE#Wiring", dxfattribs={"insert": (20, 20), "height": 3.5})
    doc.saveas(path)


def veks_page(path):
    doc = ezdxf.new("R2000")
    for name in ("Circle1mm", "Circle1mmFilled", "Circle1mmHalfFilled", "Circle075mm",
                 "Circle1mmFilled-Line"):
        doc.blocks.new(name).add_circle((0, 0), 1)
    for name in ("DOT", "SW"):
        block = doc.blocks.new(name)
        block.add_line((-1, -1), (1, 1))
        block.add_attdef("NAME", (2, 0), dxfattribs={"height": 2.5})
    msp = doc.modelspace()
    msp.add_circle((50, 50), 1)
    msp.add_blockref("DOT", (80, 50))
    msp.add_circle((80, 50), 1)
    msp.add_circle((110, 50), 0.75)
    msp.add_blockref("SW", (150, 50)).add_attrib("NAME", "+S1", (152, 50))
    doc.saveas(path)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures")
    relay_page(os.path.join(out, "relay_page.dxf"))
    wire_page(os.path.join(out, "wire_page.dxf"))
    veks_page(os.path.join(out, "veks_page.dxf"))
    for doc in ("relay_page.dxf", "wire_page.dxf", "veks_page.dxf"):
        auditor = ezdxf.readfile(os.path.join(out, doc)).audit()
        assert not auditor.has_errors, doc
