#!/usr/bin/python3
"""Journey: the DWG/DXF map editor started from its desktop entry on a copy of the shipped map
(ACAD.MAP). Open (Alt+O) of an empty .MAP file and of a text file named .MAP opened them without
a word, emptied every mapping, and the next start opened the last of them again. Each is now
refused by a message, and the window still names the copy of the shipped map; Save (Alt+S)
writes that copy with its mappings, as python3's INI reader reads it; closed and started again
from its entry without a file, the editor opens that map, the last one it had. A map cut short
opens with what it holds."""

import configparser
import os
import shutil

import journey

EDITOR = "map options"


def read_map(path):
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    ini.optionxform = str
    with open(path, "rb") as f:
        data = f.read()
    ini.read_string(data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff")
                                else "utf-8-sig"))
    return ini


def open_map(j, window, path):
    """Open (Alt+O), the file typed into its dialog and Return; the dialog."""
    j.key("alt+o")
    dialog = j.wait_new_active(".*", {window}, "the open dialog")
    j.key("ctrl+a")
    j.type(path)
    j.key("Return")
    return dialog


def refused(j, window, path):
    """Open of path brings a message over the editor, answered by Return; the editor names the
    map it had."""
    dialog = open_map(j, window, path)
    message = j.wait_new_active(".*", {window, dialog}, "a message on %s" % path)
    j.screenshot("map_refused_%s.png" % os.path.basename(path), j.geometry(message))
    j.key("Return")
    journey.wait_for(lambda: j.active() == window, "the message answered")
    title = j.xdotool("getwindowname", window).strip()
    # The caption shortens the folders: the file's name ends it.
    j.check("/ACAD.MAP]" in title and os.path.basename(path) not in title,
            "after %s the editor is %r" % (path, title))


def steps(j):
    j.mapfile = j.path("work", "ACAD.MAP")
    shutil.copy(j.program_file("ACAD.MAP"), j.mapfile)
    shipped = dict(read_map(j.mapfile)["TextTypes"])
    j.check(shipped.get("SYMBOLNAME"), "the shipped map's name tags: %r" % shipped)
    folder = j.path("work", "maps")
    os.makedirs(folder)
    empty = os.path.join(folder, "empty.MAP")
    open(empty, "wb").close()
    text = os.path.join(folder, "notes.MAP")
    with open(text, "w") as f:
        f.write("Blocks to map:\nRELAY\nPLACER\n")
    nordeck = os.path.join(os.path.dirname(j.program), "nordeck")
    process = j.launch_entry(nordeck, [j.mapfile])
    window = j.answer(r"\[.*ACAD\.MAP\]")
    for path in (empty, text):
        refused(j, window, path)
    # The map it kept is the one saved, with its mappings.
    written = os.stat(j.mapfile).st_mtime_ns
    j.key("alt+s")
    journey.wait_for(lambda: os.stat(j.mapfile).st_mtime_ns != written, "Save to write the map")
    saved = dict(read_map(j.mapfile)["TextTypes"])
    j.check(saved.get("SYMBOLNAME", "").startswith(shipped["SYMBOLNAME"]),
            "the saved map's name tags: %r" % saved.get("SYMBOLNAME"))
    j.screenshot("map_editor_kept.png", j.geometry(window))
    j.key("alt+F4")
    journey.wait_for(lambda: process.poll() is not None, "the editor to end")
    remembered = j.stored_settings("Nordeck.ini")
    j.check(j.mapfile in remembered and "empty.MAP" not in remembered and
            "notes.MAP" not in remembered, "the settings remember %r" % remembered)
    # Started again without a file: the map it had.
    process = j.launch_entry(nordeck, [])
    window = j.answer(r"\[.*ACAD\.MAP\]")
    # A map cut short opens with the keys it holds.
    cut = os.path.join(folder, "cut.MAP")
    with open(j.program_file("ACAD.MAP"), "rb") as f:
        whole = f.read()
    with open(cut, "wb") as f:
        f.write(whole[:whole.index(b"SYMBOLTYPE")])
    open_map(j, window, cut)
    j.expect(lambda: "/cut.MAP]" in j.xdotool("getwindowname", window), True,
             "the editor names the map cut short")
    j.key("alt+F4")
    journey.wait_for(lambda: process.poll() is not None, "the editor to end")


journey.run(steps)
