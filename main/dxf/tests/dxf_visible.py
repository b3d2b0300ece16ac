"""Writes a copy of a DXF file without the entities it marks invisible (group 60), in model space
and in the blocks: some viewers draw them all the same."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for layout in [doc.modelspace(), *doc.blocks]:
    for e in list(layout):
        if e.dxf.get("invisible", 0):
            layout.delete_entity(e)
doc.saveas(sys.argv[2])
