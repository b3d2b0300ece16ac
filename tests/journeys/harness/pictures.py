"""Controls found in a window's picture, for programs of their own whose control places the
harness does not reach."""


def rows(j, region):
    """The region's pixels as rows of (r, g, b)."""
    data = j.picture(region)
    w = region[2]
    return [[tuple(data[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)]
            for y in range(region[3])]


def white_boxes(picture):
    """(x, y, width, height) of the white boxes (lists) in the picture: the white runs of one
    left and right edge met on rows close to each other; rows with text in them break the run
    and count as gaps."""
    spans = {}
    for y, line in enumerate(picture):
        x, w = 0, len(line)
        while x < w:
            if line[x] == (255, 255, 255):
                start = x
                while x < w and line[x] == (255, 255, 255):
                    x += 1
                if x - start >= 50:
                    spans.setdefault((start, x), []).append(y)
            else:
                x += 1
    boxes = []
    for (x0, x1), ys in spans.items():
        top = previous = ys[0]
        for y in ys[1:] + [None]:
            if y is None or y - previous > 20:
                if previous - top >= 30:
                    boxes.append((x0, top, x1 - x0, previous - top + 1))
                top = y
            previous = y if y is not None else previous
    return boxes
