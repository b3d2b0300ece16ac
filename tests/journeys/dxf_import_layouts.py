#!/usr/bin/python3
"""Journey: an ezdxf-written drawing with two paper-space layouts of two viewports each and two
named views, opened by Ctrl+O: the import dialog lists the drawing's parts (screenshot), a
viewport of the first layout is chosen and shown in the preview (screenshot), a client answers
on the dialog's socket as the mapping-file editor does, and after OK the viewport lands on the new
project's page, named by its entry, with the editor's map file kept in the settings. A second
import of the drawing chooses a named view: it lands on a page of its own, fitted to a format of
its own (screenshot)."""

import glob
import os
import socket

import ezdxf

import journey

DIALOG = "^Import DWG/DXF$"
WARNINGS = "^Warnings while importing$"
PROGRESS = "^DWG/DXF import$"


def write_drawing(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (400, 200))
    msp.add_circle((100, 100), 20)
    msp.add_circle((300, 100), 10)
    for index, name in enumerate(("First", "Second")):
        layout = doc.layout("Layout1") if index == 0 else doc.layouts.new(name)
        if index == 0:
            layout.rename(name)
        layout.add_viewport(center=(60, 60), size=(80, 60), view_center_point=(100, 100),
                            view_height=120)
        layout.add_viewport(center=(180, 60), size=(80, 60), view_center_point=(300, 100),
                            view_height=60)
    doc.views.new("Left", dxfattribs={"center": (50, 100), "width": 100, "height": 200})
    doc.views.new("Right", dxfattribs={"center": (300, 100), "width": 200, "height": 100})
    doc.saveas(path)


def answer_as_the_editor(j, map_file):
    """What the mapping-file editor sends when it saved a map file: "MAPFILE=" and the name in
    UTF-16 with its terminating zero, on the dialog's socket in this user's runtime folder."""
    folder = os.environ.get("XDG_RUNTIME_DIR") or "/tmp/mrlcad-%d" % os.geteuid()
    sockets = glob.glob(os.path.join(folder, "mapfile-*"))
    j.check(len(sockets) == 1, "one dialog socket: %r" % sockets)
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as editor:
        editor.connect(sockets[0])
        editor.sendall(("MAPFILE=" + map_file + "\0").encode("utf-16-le"))


def settings_value(j, key):
    """A value of the import's settings file (UTF-16) in the home folder."""
    with open(j.path("home", "Acad.ini"), encoding="utf-16") as f:
        for line in f:
            if line.strip().startswith(key + "="):
                return line.strip().split("=", 1)[1]
    return None


def active_file(j):
    return str(j.call(j.document(), "IKvnDocument", "Get_FileName"))


def open_drawing(j, target):
    j.key("ctrl+o")
    j.answer("^Open")
    j.type_file_name(target)
    j.key("Return")
    j.answer(DIALOG)


def wait_for_import(j, before):
    journey.wait_for(lambda: j.windows(WARNINGS) or
                     (active_file(j) != before and not j.windows(PROGRESS)),
                     "the import to end")
    if j.windows(WARNINGS):
        j.screenshot("warnings.png")
        j.answer(WARNINGS)
        j.key("Escape")
        j.wait_window_gone(WARNINGS)


def page_format(j):
    setup = j.obj(j.call(j.page(), "IKvnPage", "Get_PageSetup"))
    return str(j.call(setup, "IKvnPageSetup", "Get_SizeName"))


def steps(j):
    target = j.path("work", "layouts.dxf")
    write_drawing(target)
    sample = active_file(j)
    open_drawing(j, target)
    # The view list has the focus: its drop-down reads the drawing's parts.
    j.key("alt+Down")
    j.screenshot("views.png")
    # The third entry: the first viewport of the first layout.
    j.key("Down", "Down", "Return")
    j.screenshot("chosen.png")
    j.key("Tab", "space")
    j.screenshot("preview.png")
    sent = j.path("work", "sent.map")
    with open(sent, "w") as f:
        f.write("[System]\n")
    answer_as_the_editor(j, sent)
    j.answer(DIALOG)
    j.key("alt+o")  # the "..." button holds the focus: OK by its letter
    j.wait_window_gone(DIALOG)
    wait_for_import(j, sample)
    j.expect(lambda: active_file(j) != sample, True, "the drawing opened as a project of its own")
    j.expect(lambda: j.page_number(), "Viewport (First) [1]",
             "the page named by the chosen entry")
    j.check(not j.call(j.page(), "IKvnPage", "Get_IsEmpty"),
            "the viewport's part of the drawing (its circle) on the page")
    j.screenshot("imported.png")
    j.check(settings_value(j, "MapFilename") == sent,
            "the editor's map file chosen and kept: %r" % settings_value(j, "MapFilename"))
    first_format = page_format(j)
    first_file = active_file(j)

    # The same drawing under another name (a project of its own): the named view "Left", the
    # line and the large circle, is the last entry but one.
    again = j.path("work", "again.dxf")
    write_drawing(again)
    open_drawing(j, again)
    j.key("alt+Down")
    j.key("End", "Up", "Return")
    j.screenshot("chosen_view.png")
    j.key("alt+o")
    j.wait_window_gone(DIALOG)
    wait_for_import(j, first_file)
    j.expect(lambda: j.page_number(), "View Left", "the page named by the chosen view")
    j.check(not j.call(j.page(), "IKvnPage", "Get_IsEmpty"), "the view's part on its page")
    second_format = page_format(j)
    j.check(second_format and second_format != first_format,
            "each view fitted to a format of its own: %r, %r" % (first_format, second_format))
    j.screenshot("imported_view.png")


journey.run(steps, first_start=True)
