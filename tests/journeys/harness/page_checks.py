"""What a generated page shows its reader: the project exported to PDF by File > Export > PDF
and each page rendered by pdftoppm, the ink of a page beside its frame's box, the texts of a page
(their boxes over the bus) lying over one another, and the page's own title block."""

import os
import subprocess
import time

import journey

PDF_TITLE = "^PDF export$"
# The journey's settings line that keeps the written PDF closed.
PDF_SETTINGS = "[PDFExport]\nOpenPDFFile=No\n"
# Pixels a millimetre in the renderings: enough to tell a text from the frame's line.
DPI = 50
# A pixel darker than this is ink.
INK = 160


def export_pdf(j):
    """The shown project written through File > Export > PDF by the menu's keys to the file the
    dialog proposes (its project's name): that file. A typed name under load can come with a key
    doubled, so the proposal is taken."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+f", "File", "Export")
    # The submenu takes the keys once it is open; P is its PDF item's key.
    time.sleep(0.2)
    j.key("p")
    j.answer(PDF_TITLE)
    target = journey.wait_for(lambda: j.dialog_text("FilenameEdit").strip(), "a proposed PDF name")
    j.check(target.lower().endswith(".pdf"), "a PDF file proposed: %r" % target)
    if os.path.exists(target):
        os.remove(target)
    # A never saved project is proposed in the documents folder, which a desktop has.
    os.makedirs(os.path.dirname(target), exist_ok=True)
    j.key("Return")
    j.wait_window_gone(PDF_TITLE)
    journey.wait_for(lambda: os.path.exists(target) and pdf_pages(target) > 0, "the PDF written")
    return target


def pdf_pages(path):
    run = subprocess.run(["pdfinfo", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True)
    for line in run.stdout.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def page_text(path, number):
    """The words pdftotext finds on page number (from 1), joined by single blanks."""
    run = subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), path, "-"],
                         stdout=subprocess.PIPE, check=True, text=True)
    return " ".join(run.stdout.split())


class Rendering:
    """Page number (from 1) of the PDF rendered in grey by pdftoppm."""

    def __init__(self, path, number, folder):
        stem = os.path.join(folder, "page%d" % number)
        subprocess.run(["pdftoppm", "-gray", "-r", str(DPI), "-f", str(number), "-l",
                        str(number), "-singlefile", path, stem], check=True)
        with open(stem + ".pgm", "rb") as f:
            data = f.read()
        # P5, width, height, maxval, each after white space, then one byte a pixel.
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            start = at
            while not data[at:at + 1].isspace():
                at += 1
            fields.append(data[start:at])
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[at + 1:]
        self.png = stem + ".pgm"

    def ink_outside(self, boxes, margin=2):
        """The ink pixels (x, y from the top left) outside every box (left, top, right, bottom
        in pixels) widened by margin pixels on each side (a line or a glyph on the frame's line
        rounds either way), at most 20 of them, and their count."""
        widened = [(l - margin, t - margin, r + margin, b + margin) for l, t, r, b in boxes]
        found, count = [], 0
        w = self.width
        for y in range(self.height):
            row = self.pixels[y * w:(y + 1) * w]
            spans = [(l, r) for l, t, r, b in widened if t <= y <= b]
            for x, value in enumerate(row):
                if value >= INK or any(l <= x <= r for l, r in spans):
                    continue
                count += 1
                if len(found) < 20:
                    found.append((x, y))
        return found, count

    def ink_inside(self, box):
        """The number of ink pixels inside box (left, top, right, bottom in pixels)."""
        left, top, right, bottom = (int(v) for v in box)
        w = self.width
        return sum(1 for y in range(max(top, 0), min(bottom, self.height - 1) + 1)
                   for v in self.pixels[y * w + max(left, 0):y * w + min(right, w - 1) + 1]
                   if v < INK)


def sheet(j, page):
    """The page's paper: width and height in 1/1000 mm."""
    setup = j.obj(j.call(page, "IKvnPage", "Get_PageSetup"))
    a, b = (int(j.call(setup, "IKvnPageSetup", m)) for m in ("Get_Width", "Get_Height"))
    portrait = int(j.call(setup, "IKvnPageSetup", "Get_Orientation")) == 1
    return (min(a, b), max(a, b)) if portrait else (max(a, b), min(a, b))


def to_pixels(j, page, rendering, rect):
    """A rectangle of the paper (left, bottom, right, top in 1/1000 mm, as the frame is given
    whatever the page's scale) in the page's rendering: left, top, right, bottom in pixels from
    its top left corner."""
    w, h = sheet(j, page)
    left, bottom, right, top = rect
    sx, sy = rendering.width / w, rendering.height / h
    return (left * sx, rendering.height - top * sy, right * sx, rendering.height - bottom * sy)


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


def page_texts(j, page):
    """Every shown text of the page with its box as the program draws it: the page's own texts
    and its symbols' texts (name, type, article, function): (owner, text, (left, bottom, right,
    top))."""
    found = []

    def add(owner, text):
        shown = str(j.call(text, "IKvnText", "Get_Text"))
        if not shown.strip() or not bool(j.call(text, "IKvnStatusPoint", "Get_Visible")):
            return
        x1, y1, x2, y2 = (int(v) for v in j.call(text, "IKvnText", "GetTextRect", 1))
        found.append((owner, shown, (min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2))))

    for text in j.items(j.obj(j.call(page, "IKvnFigure", "Get_Texts"))):
        add("page", text)
    for symbol in j.symbols(page):
        name = str(j.call(symbol, "IKvnSymbol", "Get_Name"))
        texts = str(j.call(symbol, "IKvnSymbol", "Get_SymbolTexts"))
        if texts == "/":
            continue
        for member in ("Get_NameText", "Get_TypeText", "Get_ArticleText", "Get_FunctionText"):
            path = str(j.call(j.obj(texts), "IKvnSymbolTexts", member))
            if path != "/":
                add(name, j.obj(path))
    return found


def overlapping(boxes):
    """The pairs of texts whose boxes overlap (touching edges do not)."""
    pairs = []
    for i, (o1, a, (l1, b1, r1, t1)) in enumerate(boxes):
        for o2, b, (l2, b2, r2, t2) in boxes[i + 1:]:
            if l1 < r2 and l2 < r1 and b1 < t2 and b2 < t1:
                pairs.append(((o1, a), (o2, b)))
    return pairs


def check_pages(j, pdf, first, last, active=None):
    """Pages first to last (indexes of the project) as the PDF shows them and as the program
    holds them: each page's ink inside its frame, ink inside the frame (no empty page), the
    title block with the project's and the page's titles, and no text over another. The title
    block's texts are read in the PDF on the page that was active at the export (active), which
    is the one a PDF shows right whatever else is drawn."""
    pages = j.pages()
    count = pdf_pages(pdf)
    j.check(count == len(pages), "the PDF has the project's %d pages: %d" % (len(pages), count))
    folder = j.path("renderings")
    os.makedirs(folder, exist_ok=True)
    project = str(j.call(j.drawing(), "IKvnDrawing", "Get_Title"))
    for k in range(first, last + 1):
        page = pages[k]
        title = str(j.call(page, "IKvnFigure", "Get_Title"))
        what = "page %d (%r)" % (k + 1, title)
        j.check(title.strip(), "%s has a title" % what)
        # The title block as the page shows it: the page shown.
        j.call(j.document(), "IKvnDocument", "Set_ActivePage", page)
        header = j.call(page, "IKvnPage2", "Get_PageHeaders", 0)
        j.check(header != "/", "%s has its title block" % what)
        fields = j.obj(j.call(j.obj(header), "IKvnSymbol", "Get_Datafields"))
        shown = {int(j.call(f, "IKvnDatafield", "Get_DataNo")):
                 " ".join(str(j.call(f, "IKvnDatafield", "Get_DisplayText")).split())
                 for f in j.items(fields)}
        j.check(shown.get(11) == project and shown.get(23) == " ".join(title.split()),
                "%s's title block names the project %r and the page: %r" % (what, project, shown))
        rendering = Rendering(pdf, k + 1, folder)
        paper = j.frame_rect(page)
        frame = to_pixels(j, page, rendering, paper)
        allowed = [frame] + [to_pixels(j, page, rendering, band)
                             for band in ruler_bands(j, page, paper)]
        out, count = rendering.ink_outside(allowed)
        j.check(not count, "%s: %d ink pixels outside its frame %r, such as %r (%s)" %
                (what, count, frame, out, rendering.png))
        left, top, right, bottom = frame
        # The title block's band along the frame's bottom left out: a page of only its title
        # block is an empty page.
        body = (left + 4, top + 4, right - 4, bottom - (bottom - top) * 0.16)
        j.check(rendering.ink_inside(body) > 0, "%s is empty above its title block (%s)" %
                (what, rendering.png))
        boxes = page_texts(j, page)
        pairs = overlapping(boxes)
        j.check(not pairs, "%s: texts over one another: %r" % (what, pairs))
        if active is not None and k == active:
            words = page_text(pdf, k + 1)
            for wanted in (project, title):
                j.check(" ".join(wanted.split()) in words,
                        "%r in the PDF's page %d: %r" % (wanted, k + 1, words))
    j.release_objects()
