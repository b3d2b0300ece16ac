"""Reads a DXF file with ezdxf and prints every entity of model space, paper space and the blocks
as JSON, with the values the entity-writer tests compare, and the audit's errors."""
import json
import sys

import ezdxf


def point(p):
    return [round(v, 9) for v in p]


def get(e, name, default):
    return e.dxf.get(name, default) if e.dxf.is_supported(name) else default


def details(e):
    d = {"type": e.dxftype(), "layer": e.dxf.layer, "handle": get(e, "handle", ""),
         "color": get(e, "color", 256), "invisible": get(e, "invisible", 0),
         "linetype": get(e, "linetype", "BYLAYER"), "thickness": get(e, "thickness", 0)}
    t = d["type"]
    if t == "POLYLINE":
        d["vertices"] = [[point(v.dxf.location), v.dxf.get("bulge", 0)] for v in e.vertices]
        d["vertex_handles"] = [v.dxf.handle for v in e.vertices]
        d["seqend"] = e.seqend.dxf.get("handle", "") if e.seqend else None
        d["width"] = [e.dxf.get("default_start_width", 0), e.dxf.get("default_end_width", 0)]
    elif t == "HATCH":
        d["solid"] = e.dxf.solid_fill
        d["pattern"] = e.dxf.pattern_name
        d["paths"] = []
        for p in e.paths:
            edges = []
            for ed in getattr(p, "edges", []):
                if ed.type.name == "LINE":
                    edges.append(["line", point(ed.start), point(ed.end)])
                else:
                    edges.append(["arc", point(ed.center), ed.radius, ed.start_angle,
                                  ed.end_angle, ed.ccw])
            d["paths"].append({"edges": edges, "sources": list(p.source_boundary_objects)})
    elif t == "INSERT":
        d["name"] = e.dxf.name
        d["insert"] = point(e.dxf.insert)
        d["attribs"] = [[a.dxf.tag, a.dxf.text, a.dxf.get("flags", 0)] for a in e.attribs]
    elif t in ("TEXT", "ATTDEF"):
        d["text"] = e.dxf.text
        d["style"] = e.dxf.style
        d["insert"] = point(e.dxf.insert)
        d["height"] = e.dxf.height
        d["rotation"] = round(e.dxf.get("rotation", 0), 6)
        if t == "ATTDEF":
            d["tag"] = e.dxf.tag
            d["prompt"] = e.dxf.get("prompt", "")
            d["flags"] = e.dxf.get("flags", 0)
    elif t == "MTEXT":
        d["text"] = e.text
        d["insert"] = point(e.dxf.insert)
        d["height"] = e.dxf.char_height
        d["attachment"] = e.dxf.attachment_point
    elif t == "VIEWPORT":
        d["center"] = point(e.dxf.center)
        d["size"] = [e.dxf.width, e.dxf.height]
        d["view_center"] = point(e.dxf.view_center_point)
        d["view_height"] = e.dxf.view_height
        d["id"] = e.dxf.id
        d["status"] = e.dxf.status
    elif t == "OLE2FRAME":
        tags = e.acdb_ole2frame
        d["length"] = tags.get_first_value(90, 0)
        d["data"] = e.binary_data().hex()
        d["corners"] = [point(tags.get_first_value(10)), point(tags.get_first_value(11))]
    elif t == "IMAGE":
        d["file"] = e.image_def.dxf.filename if e.image_def else None
        d["size"] = point(e.dxf.image_size)
        d["insert"] = point(e.dxf.insert)
        d["u"] = point(e.dxf.u_pixel)
        d["v"] = point(e.dxf.v_pixel)
    elif t == "SPLINE":
        d["weights"] = list(e.weights)
        d["control_points"] = len(e.control_points)
    elif t == "MLINE":
        d["vertices"] = [point(v.location) for v in e.vertices]
        d["closed"] = e.is_closed
    elif t in ("ARC", "CIRCLE"):
        d["center"] = point(e.dxf.center)
        d["radius"] = e.dxf.radius
    return d


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    fixes = [str(f.message) for f in auditor.fixes]
    if doc.dxfversion == "AC1009":
        # ezdxf gives this for every polyline inside a block of an R12 file, its own files too.
        fixes = [f for f in fixes
                 if not (f.startswith("Deleted SEQEND(") and f.endswith("owner handle #None."))]
    out = {"errors": [str(e.message) for e in auditor.errors],
           "fixes": fixes,
           "layers": [l.dxf.name for l in doc.layers],
           "spaces": {}, "blocks": {}}
    out["spaces"]["model"] = [details(e) for e in doc.modelspace()]
    out["spaces"]["paper"] = [details(e) for e in doc.layouts.active_layout()]
    for b in doc.blocks:
        if b.name.lower().startswith(("*model_space", "*paper_space")):
            continue
        out["blocks"][b.name] = {"base": point(b.block.dxf.base_point),
                                 "entities": [details(e) for e in b]}
    if doc.dxfversion > "AC1009":
        out["imagedefs"] = len(doc.objects.query("IMAGEDEF"))
        out["vport"] = [[v.dxf.name, point(v.dxf.center), v.dxf.height, v.dxf.aspect_ratio]
                        for v in doc.viewports]
    print(json.dumps(out, ensure_ascii=False, sort_keys=True))


if __name__ == "__main__":
    main(sys.argv[1])
