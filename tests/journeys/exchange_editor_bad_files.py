#!/usr/bin/python3
"""Journey: the exchange-file editor wendral started from its desktop entry on a copy of the
sample's exchange file. File > Open of a file that could not be read (empty, a text, the
exchange file cut in half) left an empty editor: the open file was gone. Each is now refused by
a message that names it, the window still names the sample's file, and a translation typed
afterwards is saved into it through the close question (python3's XML reader reads it)."""

import os

import journey
from editor_journey import ExchangeJourney, german

TITLE = "^Edit exchange file"


def refused(j, window, path):
    """File > Open (Alt+F, Return: it is the menu's first item), the file typed into its
    dialog and Return: the message that comes over the editor."""
    j.key("alt+f")
    j.key("Return")
    dialog = j.wait_new_active(".*", {window}, "the open dialog")
    j.key("ctrl+a")
    j.type(path)
    j.key("Return")
    return j.wait_new_active(".*", {window, dialog}, "a message on %s" % path)


def steps(j):
    window = j.answer(TITLE + r" \[.*MotorStarter")
    title = j.xdotool("getwindowname", window).strip()
    folder = j.path("work", "bad")
    os.makedirs(folder)
    with open(j.database, "rb") as f:
        whole = f.read()
    files = {"empty.kvn-txf": b"", "notes.kvn-txf": b"Texts to translate:\nMotor\nPump\n",
             "cut.kvn-txf": whole[:len(whole) // 2]}
    for name, data in files.items():
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        message = refused(j, window, path)
        j.screenshot("refused_%s.png" % name, j.geometry(message))
        j.key("Return")
        journey.wait_for(lambda: j.active() == window, "the message answered")
        now = j.xdotool("getwindowname", window).strip()
        j.check(now == title, "after %s the editor is %r, not %r" % (name, now, title))

    # The kept file takes a translation and saves it.
    x, y, w, h = j.geometry(window)
    j.click(x + w // 2, y + h * 3 // 4)
    j.key("ctrl+Home", "Right", "Right")
    j.type("Klemme F2:2")
    j.key("Return", "Escape")
    j.key("alt+F4")
    j.answer("^Close$")
    j.key("alt+y")
    journey.wait_for(lambda: j.process.poll() is not None, "the editor to end")
    j.check(german(j.database).get("-F2:2") == "Klemme F2:2",
            "the typed translation in the kept file: %r" % german(j.database).get("-F2:2"))


journey.run(steps, kind=ExchangeJourney)
