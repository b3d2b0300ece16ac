#!/usr/bin/python3
"""Journey: symbols selected by dragging a frame with the symbol tool on the second page of the
sample. Dragged from top left to bottom right, the frame selects the symbols whose insertion
point lies inside it, as one area (no pins, nothing moved, no undo step); a frame over empty
paper selects nothing. The status line reads whole: the pointer's coordinates, the layer, the
page, the snap and the page's kind fit their panels (a kind too long for its narrow panel shows
its start)."""

import journey

MARGIN = 5000  # the frame keeps 5 mm from the symbols it takes


def positions(j):
    return {str(j.call(s, "IKvnSymbol", "Get_Name")):
            tuple(int(v) for v in j.call(s, "IKvnStatusPoint", "GetXYZ"))[:2]
            for s in j.symbols()}


def near_segment(point, a, b, reach):
    (px, py), (ax, ay), (bx, by) = point, a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    cx, cy = ax + t * dx, ay + t * dy
    return (px - cx) ** 2 + (py - cy) ** 2 <= reach * reach


def free_spot(j, point, rects, lines):
    """Nothing of the page lies within 3 mm of the point: a press there takes no object."""
    x, y = point
    reach = 3000
    for left, top, right, bottom in rects:
        if min(left, right) - reach <= x <= max(left, right) + reach and \
                min(top, bottom) - reach <= y <= max(top, bottom) + reach:
            return False
    return not any(near_segment(point, a, b, reach)
                   for line in lines for a, b in zip(line, line[1:]))


def inside(frame, point, grow=0):
    left, top, right, bottom = frame
    return left - grow < point[0] < right + grow and bottom - grow < point[1] < top + grow


def on_edge(frame, point):
    """The point lies within a grid step of the frame's border, where the snap decides."""
    return inside(frame, point, 2500) and not inside(frame, point, -2500)


def clear_frame(j, frame, points, rects, lines):
    left, top, right, bottom = frame
    return (all(free_spot(j, c, rects, lines) for c in [(left, top), (right, bottom)]) and
            not any(on_edge(frame, p) for p in points))


def frame_around(j, names, points):
    """A frame (left, top, right, bottom in drawing units, Y upwards) around the boxes of the
    named symbols, grown until its corners lie on free paper and no symbol is on its edge."""
    boxes = [j.symbol_rect(j.symbol(n)) for n in names]
    rects = [j.symbol_rect(s) for s in j.symbols()]
    lines = j.lines()
    left = min(min(b[0], b[2]) for b in boxes) - MARGIN
    right = max(max(b[0], b[2]) for b in boxes) + MARGIN
    top = max(max(b[1], b[3]) for b in boxes) + MARGIN
    bottom = min(min(b[1], b[3]) for b in boxes) - MARGIN
    for _ in range(40):
        if clear_frame(j, (left, top, right, bottom), points, rects, lines):
            return left, top, right, bottom
        left, top, right, bottom = left - 2500, top + 2500, right + 2500, bottom - 2500
    raise journey.JourneyFailure("no clear frame around %r" % (names,))


def empty_frame(j, points):
    """A frame of 2 cm on the view that holds no symbol, with free corners."""
    rects = [j.symbol_rect(s) for s in j.symbols()]
    lines = j.lines()
    zoom_left, zoom_top, zoom_bottom, zoom_right = (int(v)
                                                    for v in j.system_variable("CurrentZoom"))
    size, step = 20000, 5000
    # The tool windows floating over the drawing (the pick menu at its top left) take the drag.
    covers = [j.geometry(w) for w in j.windows("^(1:Standard|Overview|Project tree)$")]

    def covered(frame):
        (x1, y1), (x2, y2) = j.screen_point(frame[0], frame[1]), j.screen_point(frame[2], frame[3])
        return any(x1 < wx + ww and wx < x2 and y1 < wy + wh and wy < y2
                   for wx, wy, ww, wh in covers)
    for y in range(zoom_top - step, zoom_bottom + size + step, -step):
        for x in range(zoom_left + step, zoom_right - size - step, step):
            frame = (x, y, x + size, y - size)
            if clear_frame(j, frame, points, rects, lines) and \
                    not any(inside(frame, p) for p in points) and not covered(frame):
                return frame
    raise journey.JourneyFailure("no empty paper on the view")


def drag(j, frame, leftwards=False):
    """A press at one corner of the frame, the pointer drawn to the other, the release."""
    left, top, right, bottom = frame
    start, end = ((right, top), (left, bottom)) if leftwards else ((left, top), (right, bottom))
    j.glide(*j.screen_point(*start))
    j.press()
    j.glide(*j.screen_point(*end), steps=12)
    j.release()


def steps(j):
    j.go_to_page("2")
    before = positions(j)
    undo = j.undo_steps()
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("Escape", "s")

    frame = frame_around(j, ["-Q1", "-K1"], before.values())
    wanted = sorted(n for n, p in before.items() if inside(frame, p))
    j.check(len(wanted) > 1, "the frame around -Q1 and -K1 holds only %r" % (wanted,))
    drag(j, frame)
    j.expect(j.selected_area, (wanted, 0), "the frame selects its symbols as one area")
    j.check(j.selected_symbol() is None, "the frame left %s as the single selection" %
            j.selected_symbol())
    j.check(positions(j) == before, "the frame moved symbols")
    j.check(j.undo_steps() == undo, "the frame made an undo step")

    # The status line reads whole: the pointer's place, the layer, the page; the narrow panels
    # of the page at the foot of the left bar show their text or its start cut with dots.
    shown = {panel: j.control_text(panel) for panel in
             ("StatusBarPanel0", "StatusBarPanel1", "StatusBarPanel2", "StatusPage",
              "StatusScale", "StatusPageSize", "StatusPageType", "StatusGrid", "StatusSnap")}
    for panel, (text, fits) in shown.items():
        j.check(text.strip() and fits, "the status panel %s shows %r cut" % (panel, text))
    j.check(shown["StatusBarPanel0"][0].startswith("x="),
            "the pointer's place reads %r" % shown["StatusBarPanel0"][0])
    j.check(shown["StatusBarPanel1"][0].startswith("Layer 1"),
            "the layer reads %r" % shown["StatusBarPanel1"][0])
    kind = shown["StatusPageType"][0].rstrip(".\u2026")
    j.check(len(kind) >= 3 and "Schematic Normal".startswith(kind),
            "the page's kind reads %r" % shown["StatusPageType"][0])

    # A frame over empty paper selects nothing.
    empty = empty_frame(j, before.values())
    drag(j, empty)
    j.expect(j.selected_area, ([], 0), "a frame over empty paper selects nothing")
    j.check(j.selected_symbol() is None, "the empty frame selected %s" % j.selected_symbol())


journey.run(steps)
