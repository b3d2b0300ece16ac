"""Reads a DXF file with ezdxf and prints what it holds as JSON: audit errors, entity counts per
kind (sub-entities of polylines and inserts counted too), layers, line types, blocks, attributes,
texts and a few coordinates. Used by the exchange tests to compare our writer and reader with an
outside one."""
import json
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode


def text(s):
    return decode_dxf_unicode(s) if "\\U+" in s else s


def summary(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    out = {
        "version": doc.dxfversion,
        "errors": len(auditor.errors),
        "error_texts": [str(e.message) for e in auditor.errors][:10],
        "fixes": [str(f.message) for f in auditor.fixes][:10],
        "counts": {},
        "layers": {},
        "linetypes": {},
        "blocks": {},
        "attribs": [],
        "texts": [],
        "layouts": sorted(doc.layout_names()),
        "points": {},
        "objects": {},
        "root_keys": sorted(doc.rootdict.keys()),
        "groups": sorted(name for name, _ in doc.groups) if doc.dxfversion > "AC1009" else [],
    }
    for o in doc.objects:
        out["objects"][o.dxftype()] = out["objects"].get(o.dxftype(), 0) + 1
    def count(kind):
        out["counts"][kind] = out["counts"].get(kind, 0) + 1
    for space in [doc.modelspace()] + [doc.layout(n) for n in doc.layout_names() if n != "Model"]:
        for e in space:
            kind = e.dxftype()
            count(kind)
            if kind == "POLYLINE":
                for v in e.vertices:
                    count("VERTEX")
                count("SEQEND")
            if kind == "INSERT":
                for a in e.attribs:
                    count("ATTRIB")
                    out["attribs"].append([text(a.dxf.tag), text(a.dxf.text)])
                if len(e.attribs):
                    count("SEQEND")
            if kind == "TEXT":
                out["texts"].append(text(e.dxf.text))
            if kind == "MTEXT":
                out["texts"].append(text(e.text))
            if kind in ("LINE", "CIRCLE", "ARC", "INSERT", "TEXT") and kind not in out["points"]:
                p = e.dxf.start if kind == "LINE" else (e.dxf.center if kind in ("CIRCLE", "ARC") else e.dxf.insert)
                out["points"][kind] = [round(p.x, 6), round(p.y, 6)]
    for layer in doc.layers:
        out["layers"][layer.dxf.name] = layer.dxf.color if layer.is_on() else -abs(layer.dxf.color)
    for lt in doc.linetypes:
        tags = lt.pattern_tags.tags if lt.pattern_tags else []
        out["linetypes"][lt.dxf.name] = [round(t.value, 6) for t in tags if t.code == 49]
    for block in doc.blocks:
        if block.name.lower().startswith(("*model_space", "*paper_space", "$model_space", "$paper_space")):
            continue
        out["blocks"][block.name] = sorted(text(a.dxf.tag) for a in block.query("ATTDEF"))
    return out


if __name__ == "__main__":
    print(json.dumps(summary(sys.argv[1]), ensure_ascii=False, sort_keys=True))
