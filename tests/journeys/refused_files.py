#!/usr/bin/python3
"""Journey: files that must not open, each opened by Ctrl+O on the sample, each refused with one
message that says why and where, the sample staying the active project and nothing else opened:
- the sample with 200 random bytes written inside the second connection record of -F2:
  a syntax error in a record, naming the file and the line, "Nothing of it was opened.";
- a copy without read permission: one message, "cannot be read: permission denied", and no
  read-only notice before it (the program runs without the right to read anything, as a user
  does, when the journey runs as root);
- a symbol file cut at 1,500 bytes, opened all the same (Yes to "Open it all the same?"): no
  password prompt, a syntax error naming the file and the line;
- a 1 GiB file of zeros named .PRO: at once, the plain reason that it does not begin with a
  project's first line."""

import os
import random
import shutil

import journey

MESSAGE = "^MrlCAD$"  # the program's message boxes (and the main window without a project)


class WithoutOverride(journey.Journey):
    """The program without the rights to read and write whatever it likes: as root it would read
    a file that has no read permission."""

    def __init__(self, *args, **kw):
        super().__init__(*args, **kw)
        if os.geteuid() == 0:
            self.launcher = ["setpriv", "--inh-caps=-dac_override,-dac_read_search",
                             "--bounding-set=-dac_override,-dac_read_search"]


def documents(j):
    return j.obj(j.call(j.app, "IKvnApplication", "Get_Documents"))


def active_file(j):
    return str(j.call(j.document(), "IKvnDocument", "Get_FileName"))



def open_by_keys(j, path):
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("ctrl+o")
    j.answer("^Open")
    j.type_file_name(path)
    j.key("Return")


def refused(j, path, answer=None):
    """path opened by Ctrl+O (answer, when given, pressed in the question that comes first):
    one message comes, its first line is answered; after Return the sample is the active
    project, as many projects are open as before, and no lock file of path is left."""
    count = j.call(documents(j), "Collection", "Count")
    sample = active_file(j)
    open_by_keys(j, path)
    if answer:
        question = j.answer(MESSAGE)
        j.key(answer)
        journey.wait_for(lambda: question not in j.windows(MESSAGE), "the question answered")
    box = j.answer(MESSAGE)
    said = j.message_lines()
    j.key("Return")
    journey.wait_for(lambda: box not in j.windows(MESSAGE), "the message gone")
    # A second box would hold the keys now, not the main window.
    journey.wait_for(lambda: j.active() == j.main_window or j.windows(MESSAGE),
                     "the main window to hold the keys")
    j.check(not j.windows(MESSAGE), "a second message after %r: %r" % (said, j.message_lines()))
    j.expect(lambda: j.call(documents(j), "Collection", "Count"), count, "no project opened")
    j.expect(lambda: active_file(j), sample, "the sample the active project")
    folder, name = os.path.split(path)
    j.check(not os.path.exists(os.path.join(folder, "~$" + name)), "a lock file of " + path)
    return said


def check_damaged_project(j):
    with open(j.project, "rb") as f:
        data = bytearray(f.read())
    # Inside -F2's second connection record, found in the file as it is drawn now.
    lines = bytes(data).split(b"\n")
    name = next(i for i, line in enumerate(lines) if line.startswith(b".Name -F2 "))
    symbol = name - 1
    j.check(lines[symbol].startswith(b".Sym "), "-F2's symbol record: %r" % lines[symbol])
    cons = [i for i in range(name, len(lines)) if lines[i].startswith(b".con ")]
    connection = cons[1]
    start = sum(len(line) + 1 for line in lines[:connection]) + 3
    data[start:start + 200] = bytes(random.Random(203).randrange(256) for _ in range(200))
    damaged = j.path("work", "Damaged.PRO")
    with open(damaged, "wb") as f:
        f.write(data)
    said = refused(j, damaged)
    syntax_error(j, said, damaged, symbol + 1, connection + 1)


def syntax_error(j, said, path, first, last):
    """The message said is a syntax error of a record that begins between the lines first and
    last of the file path, which it names, and says that nothing was opened."""
    j.check(said and said[0].startswith("Syntax error in the record that begins on line "),
            "%s: %r" % (path, said))
    line = int(said[0].split("line ", 1)[1].split(".", 1)[0].split()[0])
    j.check(first <= line <= last, "%s: the line %d, not of the damaged record: %r" %
            (path, line, said))
    j.check(any(path in text for text in said), "the message names %s: %r" % (path, said))
    j.check(said[-1] == "Nothing of it was opened.", "nothing opened, says %r" % said)


def check_unreadable(j):
    closed = j.path("work", "NoRead.PRO")
    shutil.copy(j.project, closed)
    os.chmod(closed, 0)
    # The first message says it (no read-only notice before it), and no other follows it.
    said = refused(j, closed)
    j.check(said == ["%s cannot be read: permission denied." % closed],
            "the unreadable file: %r" % said)


def check_cut_symbol(j):
    cut = j.path("work", "Cut.SYM")
    with open(j.program_file("Symbols", "IEC_F3.SYM"), "rb") as f:
        whole = f.read()
    j.check(len(whole) > 1500, "the symbol is longer than 1,500 bytes")
    with open(cut, "wb") as f:
        f.write(whole[:1500])
    said = refused(j, cut, answer="alt+y")
    lines = whole[:1500].count(b"\n") + 1
    syntax_error(j, said, cut, 1, lines)


def check_zeros(j):
    zeros = j.path("work", "Zeros.PRO")
    with open(zeros, "wb") as f:
        f.truncate(1 << 30)  # sparse: nothing on the disk
    said = refused(j, zeros)
    j.check(said == ['%s does not begin with ".KvnCADProject": it is no project or symbol file, '
                     'or it is damaged. Nothing of it was opened.' % zeros],
            "the file of zeros: %r" % said)
    os.remove(zeros)


def steps(j):
    check_damaged_project(j)
    check_unreadable(j)
    check_cut_symbol(j)
    check_zeros(j)


journey.run(steps, kind=WithoutOverride)
