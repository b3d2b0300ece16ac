#!/usr/bin/python3
"""Journey: what a person reads and types in three places. File > Print on a queue of the
journey's own: the printer page's paper box shows the queue's one paper source, the printer's
own choice ("Automatic"; it was empty for a queue that names no source). Lists > Conn list to
file...: the dialog's title begins with a capital ("net list" before). Last Alt+F, X as a person
ends the program: it is Exit (Export and Exit both named x, and X opened the Export sub-menu)."""

import journey
from printing import run_on_private_queue


def steps(j):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+f", "File", "Print")
    dialog = j.answer("^Print")
    x, y, w, h = j.control_rect("PrinterDialogSetup -1 2")
    j.click(x + w // 2, y + h // 2)
    journey.wait_for(lambda: j.shown("Printerbinselect"), "the printer page")
    # The cups-pdf queue names no tray: its one source is the printer's own choice.
    j.expect(lambda: j.dialog_text("Printerbinselect"), j.program_text(535),
             "the paper box shows the printer's paper source")
    j.screenshot("print_dialog_printer.png", j.geometry(dialog))
    j.key("Escape")
    j.wait_window_gone("^Print")

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    title = j.program_text(1454).replace("&", "")
    title = title[:1].upper() + title[1:]
    before = set(j.windows(""))
    j.menu_item("alt+l", "Lists", "Conn list to file...")
    shown = j.wait_new_active(".", before, "the connection list's dialog")
    name = j.xdotool("getwindowname", shown).strip()
    j.check(name == title and name[:1].isupper(), "the dialog is titled %r, not %r" %
            (name, title))
    j.key("Escape")
    journey.wait_for(lambda: shown not in set(j.windows("")), "the dialog closed")

    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.open_menu("alt+f")
    j.wait_menu_item(None)
    menus = set(j.windows(""))
    j.key("x")
    journey.wait_for(lambda: j.process.poll() is not None or set(j.windows("")) - menus,
                     "Alt+F, X to end the program")
    j.check(j.process.poll() is not None, "Alt+F, X opened a menu instead of Exit: %r" %
            [j.xdotool("getwindowname", w).strip() for w in set(j.windows("")) - menus])
    j.check(j.process.returncode == 0, "the program ended with %d" % j.process.returncode)


run_on_private_queue(lambda j, cups: steps(j))
