#!/usr/bin/python3
"""Writes a drawing as another program does (ezdxf): a block of a coil whose attribute
definitions are its name, its type and a remark, inserted twice with values of their own.
Usage: attribute_blocks.py <file>"""

import sys

import ezdxf

doc = ezdxf.new("R2010")
coil = doc.blocks.new(name="COIL")
coil.add_lwpolyline([(0, 0), (10, 0), (10, 5), (0, 5)], close=True)
coil.add_attdef("NAME", (12, 3), dxfattribs={"height": 2.5})
coil.add_attdef("TYPE", (12, 0), dxfattribs={"height": 2.5})
coil.add_attdef("REMARK", (0, -4), dxfattribs={"height": 2.5})
msp = doc.modelspace()
for x, values in ((20, {"NAME": "-K1", "TYPE": "Relay", "REMARK": "spare"}),
                  (60, {"NAME": "-K2", "TYPE": "Relay", "REMARK": "reserve"})):
    msp.add_blockref("COIL", (x, 20)).add_auto_attribs(values)
# Wide enough that the import asks no scale.
msp.add_line((0, 0), (150, 0))
doc.saveas(sys.argv[1])
