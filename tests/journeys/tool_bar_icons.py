#!/usr/bin/python3
"""Journey: the tool bars at start show the pictures of the icon theme that the program's image
table names for their commands, not the initials of the commands' captions. For buttons of the
main tool bar and of the left speed bar the screen inside the button holds the theme's picture
of its command, drawn here from the theme's own file (16 pixels for small icons, the 22-pixel
picture at 24 for large ones)."""

import os
import subprocess

from PIL import Image

import journey

THEME = "/usr/share/icons/breeze/actions"
# Buttons enabled at start, and the theme picture the image table gives their command. The
# floating symbol menu lies over the lower half of the main tool bar's other buttons at start.
BUTTONS = [
    ("FileNewToolBtn", "document-new"),
    ("NewPageBtn", "go-jump"),
    ("LayBtn", "layer-visible-on"),
    ("ZoomBtn", "zoom-select"),
    ("HomeBtn", "go-home"),
    ("RedrawBtn", "view-refresh"),
]


def pictures(j, name):
    """The theme's picture at both icon sizes, as RGBA images."""
    drawn = []
    for folder, size in (("16", 16), ("22", 24)):
        target = j.path("%s-%d.png" % (name, size))
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", target,
                        os.path.join(THEME, folder, name + ".svg")], check=True)
        drawn.append(Image.open(target).convert("RGBA"))
    return drawn


def match(screen, icon):
    """The share of the picture's opaque pixels that the screen shows in their colour, at the
    best place inside the button."""
    opaque = [(x, y, icon.getpixel((x, y))[:3]) for y in range(icon.height)
              for x in range(icon.width) if icon.getpixel((x, y))[3] > 230]
    if not opaque:
        raise journey.JourneyFailure("the theme's picture has no opaque pixel to look for")
    pixels = screen.load()
    best = 0.0
    for dy in range(screen.height - icon.height + 1):
        for dx in range(screen.width - icon.width + 1):
            same = sum(1 for x, y, colour in opaque
                       if all(abs(a - b) <= 40 for a, b in zip(pixels[x + dx, y + dy][:3],
                                                                colour)))
            best = max(best, same / len(opaque))
    return best


def steps(j):
    # The pointer rests on the drawing, away from the bars.
    j.glide(*j.drawing_spot(0.6, 0.6))
    for button, name in BUTTONS:
        x, y, w, h = j.control_rect(button)
        shot = Image.open(j.screenshot(button + ".png", (x, y, w, h))).convert("RGBA")
        share = max(match(shot, icon) for icon in pictures(j, name)
                    if icon.width <= w and icon.height <= h)
        j.check(share > 0.9, "%s shows %d%% of the picture %s" % (button, share * 100, name))


journey.run(steps)
