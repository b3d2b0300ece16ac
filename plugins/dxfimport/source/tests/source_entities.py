"""Prints every model-space entity of a DXF file as ezdxf reads it, one JSON object each:
handle, kind, layer, colour index, true colour, line type, line weight, bounding box, a text's
text and a hatch's pattern lines."""
import json
import sys

import ezdxf
from ezdxf import bbox


def main(path):
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        box = bbox.extents([e], fast=False)
        row = {
            "handle": e.dxf.handle.upper() if e.dxf.hasattr("handle") else "",
            "kind": e.dxftype(),
            "layer": e.dxf.get("layer", "0"),
            "color": e.dxf.get("color", 256),
            "true_color": e.dxf.get("true_color", -1),
            "linetype": e.dxf.get("linetype", "BYLAYER"),
            "lineweight": e.dxf.get("lineweight", -1),
        }
        if box.has_data:
            row["min"] = list(box.extmin)
            row["max"] = list(box.extmax)
        if e.dxftype() == "TEXT":
            row["text"] = e.dxf.text
        if e.dxftype() == "HATCH" and e.pattern:
            row["pattern"] = [[l.angle, list(l.base_point), list(l.offset), list(l.dash_length_items)]
                              for l in e.pattern.lines]
        out.append(row)
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
