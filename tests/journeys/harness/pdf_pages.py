"""Generated pages as their reader gets them: the project exported to PDF, each page rendered
by pdftoppm, its ink held against the page's frame, its texts' boxes (read over the bus) held
against each other."""

import os
import subprocess

import dbus

# Rendering resolution: a pixel is about 0.5 mm, an A3 sheet 827 x 585.
DPI = 50
# Pixels beside the frame's line that still count as the line (its width, smoothing).
LINE_PX = 2
# A pixel this dark or darker is ink.
INK = 160


def export(j):
    """The active project exported to PDF beside its file, as File > Export > PDF with the
    shipped settings writes it; the file."""
    document = j.document()
    name = str(j.call(document, "IKvnDocument", "Get_FileName"))
    folder, base = os.path.split(name)
    target = os.path.join(folder, os.path.splitext(base)[0] + ".PDF")
    if os.path.exists(target):
        os.remove(target)
    _, written = j.call(document, "IKvnBase", "ExecuteByName", "PDFExport",
                        dbus.String("", variant_level=1))
    j.check(bool(written) and os.path.exists(target), "the PDF %s written" % target)
    return target


def render(pdf, number):
    """Page number (from 1) as (width, height, grey bytes, a row after the other)."""
    out = subprocess.run(["pdftoppm", "-f", str(number), "-l", str(number), "-r", str(DPI),
                          "-gray", pdf], stdout=subprocess.PIPE, check=True).stdout
    # PGM: "P5", width, height, maximum, one blank, then the pixels.
    fields, at = [], 0
    while len(fields) < 4:
        while out[at:at + 1].isspace():
            at += 1
        start = at
        while not out[at:at + 1].isspace():
            at += 1
        fields.append(out[start:at])
    width, height = int(fields[1]), int(fields[2])
    return width, height, out[at + 1:at + 1 + width * height]


def text_of(pdf, number):
    run = subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), pdf, "-"],
                         stdout=subprocess.PIPE, text=True, check=True)
    return " ".join(run.stdout.split())


def ink_outside_frame(j, pdf, index):
    """The box (pixels: left, top, right, bottom) of the ink that page index of the project
    shows outside its frame in the PDF, None when there is none; the page's frame in pixels."""
    page = j.pages()[index]
    setup = j.obj(j.call(page, "IKvnPage", "Get_PageSetup"))
    sheet_w = int(j.call(setup, "IKvnPageSetup", "Get_Width"))
    sheet_h = int(j.call(setup, "IKvnPageSetup", "Get_Height"))
    width, height, grey = render(pdf, index + 1)
    if (width > height) != (sheet_w > sheet_h):
        sheet_w, sheet_h = sheet_h, sheet_w
    left, bottom, right, top = j.frame_rect(page)
    # Drawing units (y upwards) to pixels (y downwards).
    frame = (left * width // sheet_w - LINE_PX, (sheet_h - top) * height // sheet_h - LINE_PX,
             right * width // sheet_w + LINE_PX, (sheet_h - bottom) * height // sheet_h + LINE_PX)
    out = None
    for y in range(height):
        row = grey[y * width:(y + 1) * width]
        inside = frame[1] <= y <= frame[3]
        for x, value in enumerate(row):
            if value > INK or (inside and frame[0] <= x <= frame[2]):
                continue
            out = (x, y, x, y) if out is None else (min(out[0], x), min(out[1], y),
                                                    max(out[2], x), max(out[3], y))
    return out, frame


def shown_texts(j, page):
    """(text, box) of every text the page shows: its own texts, its symbols' texts and their
    pins' texts, each visible and not blank; boxes (left, bottom, right, top)."""
    texts = list(j.items(j.obj(j.call(page, "IKvnFigure", "Get_Texts"))))
    for symbol in j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols"))):
        texts += j.items(j.obj(j.call(symbol, "IKvnSymbol", "Get_SymbolTexts")))
        for pin in j.items(j.obj(j.call(symbol, "IKvnSymbol", "Get_Connections"))):
            pin_texts = j.obj(j.call(pin, "IKvnConnection", "Get_Texts"))
            for member in ("Get_PinNameText", "Get_PinFunctionText", "Get_PinLabelText",
                           "Get_PinDescriptionText"):
                path = j.call(pin_texts, "IKvnConnectionTexts", member)
                if path != "/":
                    texts.append(j.obj(path))
    shown = []
    for t in texts:
        if not bool(j.call(t, "IKvnStatusPoint", "Get_Visible")) or bool(
                j.call(t, "IKvnText", "Get_IsBlank")):
            continue
        x1, y1, x2, y2 = (int(v) for v in j.call(t, "IKvnText", "GetTextRect", 1))
        shown.append((str(j.call(t, "IKvnText", "Get_DisplayText")),
                      (min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2))))
    return shown


def overlapping(shown):
    """The pairs of texts whose boxes overlap (touching edges do not)."""
    pairs = []
    for k, (a, (l1, b1, r1, t1)) in enumerate(shown):
        for b, (l2, b2, r2, t2) in shown[k + 1:]:
            if min(r1, r2) > max(l1, l2) and min(t1, t2) > max(b1, b2):
                pairs.append((a, b))
    return pairs


def check_pages(j, pdf, indexes):
    """The pages of those indexes (the project's, from 0) in the PDF: no ink outside the frame
    of the paper they are on, ink inside it beside the title block, no two texts over each
    other; each page has its title block (read over the bus). The active page's title block
    texts are in its PDF page's text."""
    active = str(j.call(j.page(), "IKvnPage", "Get_PageNumber"))
    for index in indexes:
        page = j.pages()[index]
        number = str(j.call(page, "IKvnPage", "Get_PageNumber"))
        out, frame = ink_outside_frame(j, pdf, index)
        j.check(out is None, "page %s of the PDF inks %r, outside its frame %r" %
                (number, out, frame))
        header = j.call(page, "IKvnPage2", "Get_PageHeaders", 0)
        j.check(header != "/", "page %s without its title block" % number)
        beside = [t for t in shown_texts(j, page) if t[0].strip()]
        j.check(beside, "page %s shows nothing beside its title block" % number)
        j.check(not overlapping(beside), "texts over each other on page %s: %r" %
                (number, overlapping(beside)))
        if number == active:
            fields = j.obj(j.call(j.obj(header), "IKvnSymbol", "Get_Datafields"))
            shown = [" ".join(str(j.call(f, "IKvnDatafield", "Get_DisplayText")).split())
                     for f in j.items(fields)]
            text = text_of(pdf, index + 1)
            missing = [s for s in shown if s and s not in text]
            j.check(not missing, "page %s's title block texts %r not in its PDF page: %r" %
                    (number, missing, text))
        j.release_objects()
