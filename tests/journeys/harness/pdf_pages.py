"""Pages as the reader of the PDF gets them: the project exported by File > Export > PDF (or by a
command file), each page rendered by pdftoppm and its ink held against the page's frame and its
title block, its texts' boxes (over the bus) against each other, and every page's title block
read in the PDF against that page's own fields over the bus."""

import os
import re
import subprocess

import journey

# The journey's settings line that keeps the written PDF closed.
SETTINGS = "[PDFExport]\nOpenPDFFile=No\n"
TITLE = "^PDF export$"
# Pixels a millimetre in the renderings: enough to tell a text from the frame's line (A3 is
# 827 x 585).
DPI = 50
# A pixel darker than this is ink.
INK = 160
# Pixels beside a line that still count as the line (its width, smoothing, rounding).
LINE_PX = 2
# Around a title block's box, what pdftotext still reads as its words (1/1000 mm).
BLOCK_GROW = 2000


# ---- writing the PDF

def export(j, target=None, proposed=None):
    """File > Export > PDF by the menu's keys: the file the dialog proposes taken (target None;
    a never saved project's proposal is in the documents folder), or target typed over it; the
    proposal must end with proposed when that is given. Back when the PDF is written: its
    path."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    shown = set(j.windows(""))
    j.menu_item("alt+f", "File", "Export")
    # The submenu takes the keys once it is open beside the File menu; P is its PDF item's key.
    journey.wait_for(lambda: len(set(j.windows("")) - shown) >= 2, "the Export submenu")
    j.key("p")
    j.answer(TITLE)
    shown = journey.wait_for(lambda: j.dialog_text("FilenameEdit").strip(), "a proposed PDF name")
    j.check(shown.lower().endswith(proposed or ".pdf"), "%r proposed: %r" % (proposed, shown))
    if target is None:
        # A typed name under load can come with a key doubled: the proposal is what is tested.
        target = shown
    else:
        j.key("ctrl+a")
        j.type(target)
        j.expect(lambda: j.dialog_text("FilenameEdit"), target, "the typed file name")
    if os.path.exists(target):
        os.remove(target)
    j.key("Return")
    j.wait_window_gone(TITLE)
    journey.wait_for(lambda: os.path.exists(target) and page_count(target) > 0,
                     "the PDF %s written" % target)
    return target


def export_by_command_file(j):
    """The program ended and started again on the project with a command file that saves it as
    PDF (FILESAVEAS .PDF); back when the PDF is written beside the project: its path."""
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    command = j.path("work", "export.cmd")
    with open(command, "w") as f:
        f.write("FILESAVEAS .PDF\n")
    beside = os.path.splitext(j.project)[0] + ".pdf"
    j.start_program([j.project, command])
    journey.wait_for(lambda: os.path.exists(beside) and page_count(beside) > 0,
                     "the command file's PDF")
    return beside


# ---- reading it back

def tool(*argv):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True).stdout


def page_count(pdf):
    found = re.search(r"^Pages:\s+(\d+)", tool("pdfinfo", pdf), re.M)
    return int(found.group(1)) if found else 0


def page_size(pdf, number):
    """Page number (from 1) of the PDF: width and height in points."""
    found = re.search(r"Page\s+%d size:\s+([\d.]+) x ([\d.]+) pts" % number,
                      tool("pdfinfo", "-f", str(number), "-l", str(number), pdf))
    return float(found.group(1)), float(found.group(2))


def page_text(pdf, number=None, crop=None):
    """The words pdftotext reads on page number (from 1; every page without), joined by single
    blanks; only those inside crop (x, y, width, height in points from the top left) when
    given."""
    argv = ["pdftotext"] + (["-f", str(number), "-l", str(number)] if number else [])
    if crop:
        argv += ["-r", "72"] + sum((["-" + k, str(round(v))] for k, v in zip("xyWH", crop)), [])
    return " ".join(tool(*argv + [pdf, "-"]).split())


def netpbm(path):
    """A binary portable pixmap or greymap (P6, P5) as its width, height and pixel bytes."""
    with open(path, "rb") as f:
        data = f.read()
    # The kind, width, height, maxval, each after white space, then the pixels.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    return int(fields[1]), int(fields[2]), data[at + 1:]


def rendered(pdf, number, folder, stem, grey, dpi=DPI):
    """Page number (from 1) of the PDF rendered by pdftoppm into folder (grey or in colour):
    its file, width, height and pixels (one byte a pixel in grey, three in colour)."""
    stem = os.path.join(folder, stem)
    subprocess.run(["pdftoppm"] + (["-gray"] if grey else []) +
                   ["-r", str(dpi), "-f", str(number), "-l", str(number), "-singlefile", pdf,
                    stem], check=True)
    path = stem + (".pgm" if grey else ".ppm")
    width, height, pixels = netpbm(path)
    return path, width, height, pixels[:width * height * (1 if grey else 3)]


def colour_pixels(pdf, number, folder, colours, dpi=150):
    """Page number (from 1) of the PDF rendered in colour: for each name of colours (r, g, b),
    how many pixels show that colour, also where a thin line's smoothing blends it with the white
    paper (what the pixel lacks of white points the colour's way); and the rendering's file."""
    path, _, _, pixels = rendered(pdf, number, folder, "colour%d" % number, False, dpi)

    def towards(rgb):
        d = [255 - v for v in rgb]
        n = sum(v * v for v in d) ** 0.5
        return [v / n for v in d], n
    wanted = {name: towards(colour)[0] for name, colour in colours.items()}
    counts = dict.fromkeys(colours, 0)
    for i in range(0, len(pixels) - 2, 3):
        pixel = pixels[i:i + 3]
        if pixel[0] == pixel[1] == pixel[2]:
            continue
        way, ink = towards(pixel)
        if ink < 40:
            continue
        for name, w in wanted.items():
            if sum(a * b for a, b in zip(way, w)) > 0.995:
                counts[name] += 1
    return counts, path


class Rendering:
    """Page number (from 1) of the PDF rendered in grey by pdftoppm, kept in folder."""

    def __init__(self, pdf, number, folder, dpi=DPI):
        stem = "page%d" % number if dpi == DPI else "page%d_%ddpi" % (number, dpi)
        self.png, self.width, self.height, self.pixels = rendered(
            pdf, number, folder, stem, True, dpi)

    def ink(self, x, y):
        return (0 <= x < self.width and 0 <= y < self.height
                and self.pixels[y * self.width + x] < INK)

    def rule_across(self, box, reach):
        """A line of the drawing that runs through box (left, top, right, bottom in pixels)
        from beyond one side to beyond the other, reach pixels past both: a column inked from
        reach above the top to reach below the bottom, or a row from reach left of it to reach
        right of it. (x, None) or (None, y) of the first found, or None."""
        left, top, right, bottom = (int(round(v)) for v in box)
        for x in range(left + 1, right):
            if all(self.ink(x, y) for y in range(top - reach, bottom + reach + 1)):
                return x, None
        for y in range(top + 1, bottom):
            if all(self.ink(x, y) for x in range(left - reach, right + reach + 1)):
                return None, y
        return None

    def free(self, y, boxes):
        """Row y's runs of pixels (start, end past the last) outside the boxes (left, top,
        right, bottom in pixels)."""
        spans = sorted((max(int(l), 0), min(int(r), self.width - 1)) for l, t, r, b in boxes
                       if t <= y <= b)
        at = 0
        for l, r in spans + [(self.width, self.width)]:
            if l > at:
                yield at, l
            at = max(at, r + 1)

    def row(self, y, start=0, end=None):
        w = self.width
        return self.pixels[y * w + start:y * w + (w if end is None else end)]

    def ink_outside(self, boxes, margin=LINE_PX):
        """The ink pixels (x, y from the top left) outside every box (left, top, right, bottom
        in pixels) widened by margin pixels on each side, at most 20 of them, and their count."""
        widened = [(l - margin, t - margin, r + margin, b + margin) for l, t, r, b in boxes]
        found, count = [], 0
        for y in range(self.height):
            for start, end in self.free(y, widened):
                run = self.row(y, start, end)
                if min(run) >= INK:
                    continue
                dark = [start + k for k, v in enumerate(run) if v < INK]
                count += len(dark)
                found += [(x, y) for x in dark[:20 - len(found)]]
        return found, count

    def ink_box(self):
        """The box (left, top, right past the last, bottom past the last) of the ink."""
        w = self.width
        rows = [y for y in range(self.height) if min(self.row(y)) < INK]
        columns = [x for x in range(w) if min(self.pixels[x::w]) < INK]
        return columns[0], rows[0], columns[-1] + 1, rows[-1] + 1

    def has_ink(self, box, leave=()):
        """Whether there is ink inside box (left, top, right, bottom in pixels) outside the
        boxes of leave."""
        left, top, right, bottom = (int(v) for v in box)
        # What lies outside box counts as left out too.
        outside = [(-1, top, left - 1, bottom), (right + 1, top, self.width, bottom)]
        for y in range(max(top, 0), min(bottom, self.height - 1) + 1):
            for start, end in self.free(y, list(leave) + outside):
                if min(self.row(y, start, end)) < INK:
                    return True
        return False


def coloured_ink(pdf, number, folder):
    """Page number (from 1) of the PDF rendered in colour by pdftoppm: how many of its pixels
    are coloured (not black, grey or white) and the rendering's path."""
    path, _, _, pixels = rendered(pdf, number, folder, "colour%d" % number, False)
    count = sum(1 for k in range(0, len(pixels) - 2, 3)
                if max(pixels[k:k + 3]) - min(pixels[k:k + 3]) > 80)
    return count, path


def sheet(j, page):
    """The page's paper: width and height in 1/1000 mm."""
    setup = j.obj(j.call(page, "IKvnPage", "Get_PageSetup"))
    a, b = (int(j.call(setup, "IKvnPageSetup", m)) for m in ("Get_Width", "Get_Height"))
    portrait = int(j.call(setup, "IKvnPageSetup", "Get_Orientation")) == 1
    return (min(a, b), max(a, b)) if portrait else (max(a, b), min(a, b))


def to_pixels(paper, size, rect):
    """A rectangle of the paper (left, bottom, right, top in 1/1000 mm, as the frame and the
    page headers are given whatever the page's scale) on a picture of the page of size (width,
    height): left, top, right, bottom from its top left corner."""
    (w, h), (width, height) = paper, size
    left, bottom, right, top = rect
    sx, sy = width / w, height / h
    return (left * sx, height - top * sy, right * sx, height - bottom * sy)


def ruler_bands(j, page, frame):
    """The bands along the frame where the page's column and row rulers write their numbers
    (left, bottom, right, top in 1/1000 mm): the frame's own."""
    reference = j.obj(j.call(page, "IKvnPage", "Get_PageReference"))
    bands = []
    for member, along_x in (("Get_XRef", True), ("Get_YRef", False)):
        ruler = j.obj(j.call(reference, "IKvnPageReference", member))
        if not bool(j.call(ruler, "IKvnBasePageRef", "Get_Active")):
            continue
        x, y = tuple(int(v) for v in j.call(ruler, "IKvnBasePageRef", "Get_Position"))[:2]
        left, bottom, right, top = frame
        bands.append((left, y - 4000, right, y + 4000) if along_x
                     else (x - 4000, bottom, x + 4000, top))
    return bands


def shown_texts(j, page):
    """Every text the page shows, with its box as the program draws it: its own texts, its
    symbols' texts and their pins' texts, each visible and not blank: (owner, text, (left,
    bottom, right, top))."""
    texts = [("page", t) for t in j.items(j.obj(j.call(page, "IKvnFigure", "Get_Texts")))]
    for symbol in j.symbols(page):
        owner = str(j.call(symbol, "IKvnSymbol", "Get_Name"))
        texts += [(owner, t) for t in
                  j.items(j.obj(j.call(symbol, "IKvnSymbol", "Get_SymbolTexts")))]
        for pin in j.items(j.obj(j.call(symbol, "IKvnSymbol", "Get_Connections"))):
            pin_texts = j.obj(j.call(pin, "IKvnConnection", "Get_Texts"))
            for member in ("Get_PinNameText", "Get_PinFunctionText", "Get_PinLabelText",
                           "Get_PinDescriptionText"):
                path = j.call(pin_texts, "IKvnConnectionTexts", member)
                if path != "/":
                    texts.append((owner, j.obj(path)))
    shown = []
    for owner, t in texts:
        text = str(j.call(t, "IKvnText", "Get_DisplayText"))
        if not text.strip() or not bool(j.call(t, "IKvnStatusPoint", "Get_Visible")) or bool(
                j.call(t, "IKvnText", "Get_IsBlank")):
            continue
        x1, y1, x2, y2 = (int(v) for v in j.call(t, "IKvnText", "GetTextRect", 1))
        shown.append((owner, text, (min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2))))
    return shown


def outside_frame(j, page):
    """The texts (owner, text, box) and symbols (name, box) of the page whose boxes leave its
    frame, each box as left, bottom, right, top."""
    left, bottom, right, top = j.frame_rect(page)
    out = [(o, t, b) for o, t, b in shown_texts(j, page)
           if b[0] < left or b[1] < bottom or b[2] > right or b[3] > top]
    out += j.outside_area(j.symbols(page), (left, bottom, right, top))
    return out


def crossings(lines):
    """The pairs of lines (their indexes) of which a segment of one crosses a segment of the
    other inside both: lines that meet at an end (a wire at its cable, a T) do not cross."""
    def side(o, p, q):
        v = (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])
        return (v > 0) - (v < 0)

    def cross(a, b, c, d):
        return side(c, d, a) * side(c, d, b) < 0 and side(a, b, c) * side(a, b, d) < 0

    found = []
    for i, one in enumerate(lines):
        for k in range(i + 1, len(lines)):
            other = lines[k]
            if any(cross(one[m], one[m + 1], other[n], other[n + 1])
                   for m in range(len(one) - 1) for n in range(len(other) - 1)):
                found.append((i, k))
    return found


def overlapping(shown):
    """The pairs of texts (owner, text) whose boxes overlap (touching edges do not)."""
    pairs = []
    for k, (o1, a, (l1, b1, r1, t1)) in enumerate(shown):
        for o2, b, (l2, b2, r2, t2) in shown[k + 1:]:
            if min(r1, r2) > max(l1, l2) and min(t1, t2) > max(b1, b2):
                pairs.append(((o1, a), (o2, b)))
    return pairs


# ---- the title blocks

def title_blocks(j):
    """Per page of the project, in file order: its number, its title block's box on the paper
    (left, top, right, bottom in 1/1000 mm) and fields (data number, shown text) over the bus,
    checked to name the project, the page's own number and the page's own title."""
    blocks = []
    for page in j.pages():
        number = str(j.call(page, "IKvnPage", "Get_PageNumber"))
        j.check_title_block(" ".join(str(j.call(page, "IKvnFigure", "Get_Title")).split()), page)
        shown = j.title_block_fields(page)
        j.check(journey.shows(dict(shown).get(22), number),
                "page %s's title block names it: %r" % (number, shown))
        blocks.append((number, j.symbol_rect(j.title_block_symbol(page)), shown, sheet(j, page)))
    j.release_objects()
    return blocks


def block_words(pdf, number, box, paper):
    """The words pdftotext reads on page number of the PDF inside the title block's box (left,
    top, right, bottom on the paper), BLOCK_GROW around it."""
    size = page_size(pdf, number)
    left, top, right, bottom = box
    x1, y1, x2, y2 = to_pixels(paper, size, (left - BLOCK_GROW, bottom - BLOCK_GROW,
                                             right + BLOCK_GROW, top + BLOCK_GROW))
    return page_text(pdf, number, (x1, y1, x2 - x1, y2 - y1)).split()


def check_title_blocks(j, pdf, blocks=None, shown_page=None):
    """Every page's title block as the PDF shows it: inside its box the words of each of its
    fields as the bus gives them for that page, and besides them only the block's fixed labels,
    the same on every page with that kind of block (known by its fields). blocks: title_blocks
    read before (the project's now without)."""
    blocks = blocks or title_blocks(j)
    count = page_count(pdf)
    j.check(count == len(blocks), "the PDF has the project's %d pages: %d" % (len(blocks), count))
    shown_page = shown_page or j.page_number()
    labels = {}
    for k, (number, box, shown, paper) in enumerate(blocks, 1):
        found = block_words(pdf, k, box, paper)
        rest = list(found)
        for _, value in shown:
            for w in value.split():
                j.check(w in rest, "page %s of the PDF (page %s shown): %r of its block's %r "
                        "not in its title block %r" % (number, shown_page, w, value, found))
                rest.remove(w)
        kind = tuple(sorted(n for n, _ in shown))
        labels.setdefault(kind, sorted(rest))
        j.check(sorted(rest) == labels[kind], "page %s of the PDF (page %s shown): besides its "
                "fields the block holds %r, another page with that block %r" %
                (number, shown_page, sorted(rest), labels[kind]))
    j.check(all(labels.values()), "the title blocks' labels read: %r" % labels)


# ---- the title blocks' cells

# Renderings that tell a cell's thin line from its text (0.25 mm is 2 pixels).
CELL_DPI = 200


def text_runs(pdf, number):
    """The texts pdftotext finds on page number, as runs of words on one base line with no more
    than a blank between them: (text, (left, top, right, bottom) in points from the top left).
    Two texts side by side in neighbouring cells stay two runs."""
    words = [(w, tuple(float(v) for v in b)) for *b, w in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
        tool("pdftotext", "-f", str(number), "-l", str(number), "-bbox", pdf, "-"))]
    runs = []
    for word, (x1, y1, x2, y2) in sorted(words, key=lambda w: (round(w[1][3], 1), w[1][0])):
        if runs:
            text, (l, t, r, b) = runs[-1]
            if abs(b - y2) < 0.5 and 0 <= x1 - r < (y2 - y1):
                runs[-1] = (text + " " + word, (l, min(t, y1), x2, max(b, y2)))
                continue
        runs.append((word, (x1, y1, x2, y2)))
    return runs


def check_title_block_cells(j, pdf, blocks=None):
    """Every line of text in every page's title block keeps to its cell: no line of the block
    runs through it (a text that ran into the next cell or off the sheet crosses one)."""
    blocks = blocks or title_blocks(j)
    folder = j.path("renderings")
    os.makedirs(folder, exist_ok=True)
    scale = CELL_DPI / 72
    # A rule through a text reaches past its box (the font's ascent and descent, beyond its
    # strokes); a text's own strokes stay inside.
    reach = 3
    for k, (number, box, shown, paper) in enumerate(blocks, 1):
        size = page_size(pdf, k)
        left, top, right, bottom = box
        bx1, by1, bx2, by2 = to_pixels(paper, size, (left - BLOCK_GROW, bottom - BLOCK_GROW,
                                                     right + BLOCK_GROW, top + BLOCK_GROW))
        rendering = Rendering(pdf, k, folder, CELL_DPI)
        inside = [(text, b) for text, b in text_runs(pdf, k)
                  if b[2] > bx1 and b[0] < bx2 and b[3] > by1 and b[1] < by2]
        j.check(inside, "page %s of the PDF: no text in its title block" % number)
        for text, (x1, y1, x2, y2) in inside:
            across = rendering.rule_across((x1 * scale, y1 * scale, x2 * scale, y2 * scale),
                                           reach)
            j.check(across is None, "page %s of the PDF: the title block's %r runs across a "
                    "line of the block at %r (pixels of %s)" % (number, text, across,
                                                                 rendering.png))


# ---- the pages

def check_pages(j, pdf, indexes):
    """Every page's title block in the PDF (check_title_blocks), and the pages of those indexes
    (the project's, from 0) as the PDF shows them: no ink outside the frame of the paper they
    are on (beside its rulers), ink inside it beside the title block (no empty page), and no two
    of their texts over each other; and every title block's texts keep to their cells."""
    blocks = title_blocks(j)
    check_title_blocks(j, pdf, blocks)
    check_title_block_cells(j, pdf, blocks)
    folder = j.path("renderings")
    os.makedirs(folder, exist_ok=True)
    for index in indexes:
        page = j.pages()[index]
        number = str(j.call(page, "IKvnPage", "Get_PageNumber"))
        what = "page %s (%r)" % (number, str(j.call(page, "IKvnFigure", "Get_Title")))
        rendering = Rendering(pdf, index + 1, folder)
        paper, size = sheet(j, page), (rendering.width, rendering.height)
        margins = j.frame_rect(page)
        frame = to_pixels(paper, size, margins)
        allowed = [frame] + [to_pixels(paper, size, band)
                             for band in ruler_bands(j, page, margins)]
        out, count = rendering.ink_outside(allowed)
        j.check(not count, "%s: %d ink pixels outside its frame %r, such as %r (%s)" %
                (what, count, frame, out, rendering.png))
        left, top, right, bottom = j.symbol_rect(j.title_block_symbol(page))
        block = to_pixels(paper, size, (left, bottom, right, top))
        inner = (frame[0] + 2 * LINE_PX, frame[1] + 2 * LINE_PX, frame[2] - 2 * LINE_PX,
                 frame[3] - 2 * LINE_PX)
        leave = [(l - LINE_PX, t - LINE_PX, r + LINE_PX, b + LINE_PX)
                 for l, t, r, b in [block] + allowed[1:]]
        j.check(rendering.has_ink(inner, leave),
                "%s shows nothing beside its title block (%s)" % (what, rendering.png))
        pairs = overlapping(shown_texts(j, page))
        j.check(not pairs, "%s: texts over one another: %r" % (what, pairs))
        j.release_objects()
