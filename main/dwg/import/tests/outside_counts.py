"""Prints, for each DXF file named on the command line, what its model space holds by entity
kind as ezdxf reads it (recover mode for a file the strict reader refuses): one line per file,
"<file>\t<KIND>=<n> ...", or "<file>\t!<error>" when not even recover mode reads it. Beside the
kinds (upper case) it counts what the import makes of them on the page (lower case): line
segments of lines and straight polyline segments, arcs of arcs, circles, ellipses, points and
bulges, texts that are not blank, and a symbol per insert and per kind drawn as a library type of
its own (splines, dimensions, leaders, tolerances, 3-D polylines and meshes)."""

import math
import sys

import ezdxf
from ezdxf import recover


def read(path):
    try:
        return ezdxf.readfile(path), ""
    except Exception:  # noqa: BLE001 - a damaged file is read again in recover mode
        doc, auditor = recover.readfile(path)
        return doc, "recovered"


def polyline_parts(e):
    """Straight segments and arcs of a 2-D polyline: a bulge makes an arc; a straight segment
    that goes on in the direction of the one before it is one segment with it, as the program
    keeps a line's points."""
    if e.dxftype() == "LWPOLYLINE":
        points = [(p[0], p[1], p[4]) for p in e.get_points("xyseb")]
        closed = e.closed
    else:
        points = [(v.dxf.location.x, v.dxf.location.y, v.dxf.bulge) for v in e.vertices]
        closed = e.is_closed
    n = len(points) if closed else len(points) - 1
    straight = arcs = 0
    before = None
    for i in range(max(0, n)):
        x0, y0, bulge = points[i]
        x1, y1, _ = points[(i + 1) % len(points)]
        if bulge:
            arcs += 1
            before = None
            continue
        d = (x1 - x0, y1 - y0)
        if before and abs(before[0] * d[1] - before[1] * d[0]) < 1e-9 * (
                math.hypot(*before) * math.hypot(*d) + 1e-300) and before[0] * d[0] + before[1] * d[1] > 0:
            before = d
            continue
        straight += 1
        before = d
    return straight, arcs


def counts(doc):
    found = {}

    def add(kind, n=1):
        found[kind] = found.get(kind, 0) + n

    for e in doc.modelspace():
        kind = e.dxftype()
        add(kind)
        if kind == "LINE":
            add("segments")
        elif kind in ("ARC", "CIRCLE", "ELLIPSE", "POINT"):
            add("arcs")
        elif kind in ("LWPOLYLINE", "POLYLINE") and not (kind == "POLYLINE" and
                                                         (e.is_3d_polyline or e.is_poly_face_mesh
                                                          or e.is_polygon_mesh)):
            straight, arcs = polyline_parts(e)
            add("segments", straight)
            add("arcs", arcs)
        elif kind == "TEXT" and e.dxf.text.strip():
            add("texts")
        elif kind == "MTEXT" and e.text.strip():
            add("texts")
        elif kind in ("INSERT", "SPLINE", "DIMENSION", "LEADER", "TOLERANCE", "POLYLINE"):
            add("symbols")
    return found


def main():
    for path in sys.argv[1:]:
        try:
            doc, how = read(path)
            c = counts(doc)
            parts = ["%s=%d" % (k, c[k]) for k in sorted(c)]
            if how:
                parts.append("#" + how)
            print(path + "\t" + " ".join(parts), flush=True)
        except Exception as e:  # noqa: BLE001 - named in the line
            print(path + "\t!" + str(e).replace("\n", " "), flush=True)


if __name__ == "__main__":
    main()
