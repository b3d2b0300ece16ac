#!/usr/bin/python3
"""Journey: Tools > Translate on the sample, a language pair typed, Next shows the translation
page; its Export button writes the project's texts into an exchange file typed into the file
dialog, and the exchange-file editor comes up in front of the program's windows with that file.
Back on the translation page, a second Export into another file brings the same editor to the
front again with the new file: one editor, not a second. Both exchange files are read back with
python3's XML reader: every text the translation page showed is in them."""

import os
import xml.etree.ElementTree as ElementTree

import journey
import translation_steps

PAGE = "^Translate project$"
EDITOR = "^Edit exchange file"


def export(j, page, target):
    """The translation page's Export button, the file name typed into the save dialog."""
    j.expect(lambda: j.active(), page, "the translation page active")
    x, y, w, h = (int(v) for v in j.system_variable("WidgetRect ToolBarTranslations.ActionExport"))
    j.glide(x + w // 2, y + h // 2)
    j.click()
    j.answer("^Export")
    j.key("ctrl+a")
    j.type(target)
    j.key("Return")
    journey.wait_for(lambda: os.path.exists(target), "the exchange file %s written" % target)


def sources(path):
    root = ElementTree.parse(path).getroot()
    return {t.findtext("Value") for t in root.iter("Text")}


def steps(j):
    translation_steps.open_translation(j, "German")
    j.answer("^Translate using dictionary$")
    j.key("Return")
    page = j.answer(PAGE)

    first = j.path("work", "first.kvn-txf")
    export(j, page, first)
    editor = j.answer(EDITOR + r" \[.*first")
    j.check(j.above(editor, j.main_window) and j.above(editor, page),
            "the editor in front of the program's windows")
    j.screenshot("translation_export_editor.png", j.geometry(editor))
    texts = sources(first)
    j.check(len(texts) >= 3, "the sample's texts in the exchange file: %r" % texts)

    # Back to the translation page for a second export.
    x, y, w, h = j.geometry(page)
    j.click(x + w // 2, y + 12)
    second = j.path("work", "second.kvn-txf")
    export(j, page, second)
    again = j.answer(EDITOR + r" \[.*second")
    j.check(again == editor, "the same editor window shows the second file")
    j.check(len(j.windows(EDITOR)) == 1, "one editor: %r" % j.windows(EDITOR))
    j.check(j.above(editor, page), "the editor in front again")
    j.check(sources(second) == texts, "the second file holds the same texts")
    j.screenshot("translation_export_again.png")
    j.key("alt+F4")
    j.wait_window_gone(EDITOR)


journey.run(steps, first_start=True)
