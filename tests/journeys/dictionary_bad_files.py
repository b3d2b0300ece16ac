#!/usr/bin/python3
"""Journey: on a copy of the sample, Tools > Dictionaries > Add... offered an empty file named
empty.MDB: the program said nothing and ended on a segmentation fault, the project lost. Each of
an empty file, a text file and a dictionary cut in half, chosen in Add's file dialog, gets the
message that the file (named) is not a dictionary; the program runs on with the project's
pages, and the configuration written when the window closes names none of them. The dictionary is written by python3's sqlite3 as the plug-in makes one."""

import os
import sqlite3

import journey

TITLE = "^Dictionary$"
ADD = r"^Add\.\.\.$"  # the file dialog's and the message's title


def sound_dictionary(path):
    """A dictionary of 3,000 texts, as the plug-in's Create New makes one (English to German)."""
    with sqlite3.connect(path) as db:
        db.execute("CREATE TABLE KvnDictionary (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "FromText_1033 TEXT NOT NULL, ToText_1031 TEXT)")
        db.executemany("INSERT INTO KvnDictionary (FromText_1033, ToText_1031) VALUES (?, ?)",
                       [("Motor %d of the plant" % k, "Motor %d der Anlage" % k)
                        for k in range(3000)])


def bad_files(j):
    """The files offered, each as a person has them: what they are called and hold."""
    folder = j.path("work", "dictionaries")
    os.makedirs(folder)
    sound = os.path.join(folder, "sound.sqlite")
    sound_dictionary(sound)
    with open(sound, "rb") as f:
        whole = f.read()
    files = {"empty.MDB": b"", "notes.MDB": b"Words to translate:\r\nMotor\r\nPump\r\n",
             "cut.MDB": whole[:len(whole) // 2]}
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return [os.path.join(folder, name) for name in files]


def add(j, path):
    """Add... (Alt+A), the file typed into its dialog, Return: the message that comes, read and
    answered by Return."""
    before = j.windows_now(ADD)
    j.key("alt+a")
    dialog = j.wait_new_active(ADD, before, "Add's file dialog")
    j.type_file_name(path)
    j.key("Return")

    def message_or_end():
        if j.process.poll() is not None:
            return "ended"
        window = j.active()
        return window if window in set(j.windows(ADD)) - before - {dialog} else None
    message = journey.wait_for(message_or_end, "the message on %s" % path)
    j.check(message != "ended",
            "the program ended with %r on %s" % (j.process.returncode, path))
    said = j.dialog_text("qt_msgbox_label")
    j.screenshot("dictionary_%s.png" % os.path.basename(path), j.geometry(message))
    j.key("Return")
    journey.wait_for(lambda: message not in j.windows(ADD), "the message gone")
    return said


def steps(j):
    files = bad_files(j)
    pages = len(j.pages())
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Dictionaries")
    window = j.answer(TITLE)
    for path in files:
        said = add(j, path)
        j.check(said.startswith('The file "%s" is not a dictionary: ' % path),
                "adding %s says %r" % (path, said))
        j.check(j.process.poll() is None, "the program ended on %s" % path)
        journey.wait_for(lambda: j.active() == window, "the dictionaries window active again")
    j.screenshot("dictionary_bad_files.png", j.geometry(window))
    j.key("alt+F4")
    j.wait_window_gone(TITLE)
    ini = j.path("settings", "Translate.ini")
    journey.wait_for(lambda: os.path.exists(ini), "the configuration written")
    with open(ini, "rb") as f:
        data = f.read()
    text = data.decode("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8",
                       errors="replace")
    for path in files:
        j.check(os.path.basename(path) not in text, "the configuration names %s" % path)
    j.expect(lambda: len(j.pages()), pages, "the project's pages")
    j.check(j.process.poll() is None, "the program ended")


journey.run(steps, first_start=True)
