"""Writes the drawings of the map editor's reader tests with ezdxf (run by hand with the system's
Python; the files are committed).

def_first.dxf (R2018) and def_first_bin.dxf (the same, binary): block RELAY defines POS (prompt
Position) and TYPE; block PLACER places RELAY with the attributes POS and EXTRA; layers 1, 2 and
FRAME; texts using %%U twice and %%c once; the application KVNAPP; the line type DASHED.
ref_first.dxf (R12): model space places RELAY with the attribute POS before the block that
defines it."""
import os
import sys

import ezdxf


def def_first(path, fmt="asc"):
    doc = ezdxf.new("R2018")
    for name in ("1", "2", "FRAME"):
        doc.layers.add(name)
    doc.linetypes.add("DASHED", pattern=[0.6, 0.5, -0.1], description="Dashed __ __")
    doc.appids.add("KVNAPP")
    relay = doc.blocks.new("RELAY")
    relay.add_line((0, 0), (5, 0))
    relay.add_attdef("POS", (0, 2), dxfattribs={"prompt": "Position"})
    relay.add_attdef("TYPE", (0, 4))
    placer = doc.blocks.new("PLACER")
    ref = placer.add_blockref("RELAY", (10, 10))
    ref.add_attrib("POS", "-K1", (10, 12))
    ref.add_attrib("EXTRA", "x", (10, 14))
    msp = doc.modelspace()
    msp.add_text("%%UTitle")
    msp.add_text("%%Usecond")
    msp.add_mtext("diameter %%c50")
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "FRAME"})
    doc.saveas(path, fmt=fmt)


def ref_first(path):
    doc = ezdxf.new("R12")
    relay = doc.blocks.new("RELAY")
    relay.add_attdef("POS", (0, 2), dxfattribs={"prompt": "Position"})
    ref = doc.modelspace().add_blockref("RELAY", (10, 10))
    ref.add_attrib("POS", "-K1", (10, 12))
    doc.saveas(path)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures")
    os.makedirs(out, exist_ok=True)
    def_first(os.path.join(out, "def_first.dxf"))
    def_first(os.path.join(out, "def_first_bin.dxf"), fmt="bin")
    ref_first(os.path.join(out, "ref_first.dxf"))


if __name__ == "__main__":
    main()
