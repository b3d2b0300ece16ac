#!/usr/bin/python3
"""Journey: at a first start, Tools > Translate on the sample, English to French: one
translation typed, Execute, the missing ones kept as their source texts and a dictionary made
of the texts (it holds every text of the project, one of them translated). The translated copy
closed, Tools > Translate again on the sample with the same pair: the new dictionary is the
active one, the page translates with it at once and says how many texts it translated and how
many were not found in the dictionary. The not-found count is the number of texts left without
a translation, as the page counts them: entries without a translation gave nothing ("0 texts
were not found" with all but one still to translate)."""

import re

import journey
import translation_steps

PAGE = "^Translate project$"


def steps(j):
    translation_steps.open_translation(j)
    j.answer("^Translate using dictionary$")
    j.key("Return")
    j.answer(PAGE)
    j.type("Moteur")
    j.key("Return")
    x, y, w, h = (int(v) for v in j.system_variable("WidgetRect BtnOk"))
    j.glide(x + w // 2, y + h // 2)
    j.click()
    j.expect(lambda: "Keep the source text" in j.dialog_text("qt_msgbox_label"), True,
             "the offer to keep sources")
    j.key("Return")
    translation_steps.make_dictionary_of_texts(j)
    j.key("Return")
    j.wait_window_gone(PAGE)
    # The copy closed without keeping it: the sample is the project in front again.
    j.expect(lambda: j.active() in j.windows("^MrlCAD - "), True, "the main window active")
    j.menu_item("alt+f", "File", "Close")
    j.answer("^MrlCAD$")
    j.key("alt+n")
    j.expect(lambda: str(j.call(j.document(), "IKvnDocument", "Get_FileName")), j.project,
             "the sample the active project again")

    translation_steps.open_translation(j)
    # The dictionary runs as the page opens; its result is told before the page takes input.
    j.expect(lambda: "not found in the dictionary" in j.dialog_text("qt_msgbox_label"), True,
             "the dictionary's result")
    said = j.dialog_text("qt_msgbox_label")
    translated = int(re.search(r"(\d+) texts were translated", said).group(1))
    not_found = int(re.search(r"(\d+) texts were not found", said).group(1))
    j.key("Return")
    j.answer(PAGE)
    total, without = (int(v) for v in
                      re.search(r"holds (\d+) texts\. (\d+) of them", j.dialog_text("LabelTop"))
                      .groups())
    j.check(translated >= 1, "the typed translation taken from the dictionary: %r" % said)
    j.check(not_found == without and without == total - translated,
            "%d texts not found, %d of %d texts without a translation: %r" %
            (not_found, without, total, said))
    # Cancel closes the page (the wizard would hold the program's end).
    x, y, w, h = (int(v) for v in j.system_variable("WidgetRect BtnCancel"))
    j.click(x + w // 2, y + h // 2)
    j.wait_window_gone(PAGE)


journey.run(steps, first_start=True)
