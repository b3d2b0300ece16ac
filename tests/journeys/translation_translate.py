#!/usr/bin/python3
"""Journey: Tools > Translate opens the translation wizard over the saved sample. A language
pair is typed on the start page, Next reloads the project and loads its
texts; with no dictionary active the wizard says so and shows the translation page with the
texts, ready for typing: a translation is typed at once. Execute offers to keep the source text
where none was typed and to make a dictionary of the texts: the dictionary, read back with
python3's sqlite3, holds the typed translation and none of the kept source texts; the translated
copy is made, named in the closing message and stays the active project once the main window
is in front again. Both pages are kept as screenshots; the chosen pair is stored in the
plug-in's configuration."""

import os
import re
import sqlite3

import journey
import translation_steps

TITLE = "^Translate$"


def steps(j):
    ini = j.path("settings", "Translate.ini")
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Translate")
    window = j.answer(TITLE)
    # The From list holds the keys first; typed names select a language in each list.
    j.type("English")
    j.key("Tab")
    j.type("French")
    # The keys may still wait in the program's queue when xdotool returns.
    j.expect(lambda: j.dialog_text("CmbLanguageTo"), "French", "French typed")
    j.screenshot("translation_start_page.png", j.geometry(window))
    # To the check box, Options, Cancel, then Next.
    j.key("Tab", "Tab", "Tab", "Tab", "space")
    note = j.answer("^Translate using dictionary$")
    j.key("Return")
    j.wait_window_gone("^Translate using dictionary$")
    # The translation page has a title of its own.
    window = j.answer("^Translate project$")
    j.screenshot("translation_page.png", j.geometry(window))
    source = str(j.call(j.document(), "IKvnDocument", "Get_FileName"))
    # The first empty translation takes the typing without the Edit button.
    j.type("Moteur")
    j.key("Return")
    x, y, w, h = (int(v) for v in j.system_variable("WidgetRect BtnOk"))
    j.glide(x + w // 2, y + h // 2)
    j.click()
    j.expect(lambda: j.dialog_text("qt_msgbox_label"),
             "Some texts have no translation yet\n\n"
             "Keep the source text where a translation is missing?", "the offer to keep sources")
    j.key("Return")
    # A dictionary made of the texts takes what was typed, never the kept source texts.
    words = translation_steps.make_dictionary_of_texts(j)
    said = j.dialog_text("qt_msgbox_label")
    copy = str(j.call(j.document(), "IKvnDocument", "Get_FileName"))
    base = os.path.splitext(os.path.basename(copy))[0]
    j.check(copy != source and ("The translated project %s was made" % base) in said,
            "the message names the copy %s: %r" % (copy, said))
    j.key("Return")
    j.wait_window_gone("^Translate project$")
    # Once the main window holds the keys again, the copy is still the project in front.
    j.expect(lambda: j.active() in j.windows("^MrlCAD - "), True, "the main window active again")
    j.check(str(j.call(j.document(), "IKvnDocument", "Get_FileName")) == copy,
            "the copy stays the active project: %r" %
            str(j.call(j.document(), "IKvnDocument", "Get_FileName")))
    j.check(j.windows("^MrlCAD - \\[%s\\]" % re.escape(copy)),
            "the main window names the copy %s" % copy)
    with sqlite3.connect(words) as db:
        columns = [row[1] for row in db.execute("PRAGMA table_info(KvnDictionary)")]
        source = next(c for c in columns if c.startswith("FromText_"))
        target = next(c for c in columns if c.startswith("ToText_"))
        kept = db.execute("SELECT %s FROM KvnDictionary WHERE %s = %s AND %s <> ''" %
                          (source, target, source, source)).fetchall()
        typed = db.execute("SELECT COUNT(*) FROM KvnDictionary WHERE %s = 'Moteur'" %
                           target).fetchone()[0]
    j.check(typed == 1, "the typed translation in the dictionary (%d)" % typed)
    j.check(not kept, "kept source texts went into the dictionary as translations: %r" % kept[:5])
    journey.wait_for(lambda: os.path.exists(ini), "the configuration written")
    with open(ini, encoding="utf-8", errors="replace") as f:
        text = f.read()
    pair = [line for line in text.splitlines()
            if line.startswith(("LastSrcLanguage=", "LastDstLanguage="))]
    j.check(len(pair) == 2 and all(line.split("=")[1] not in ("", "0") for line in pair),
            "the pair stored: %r" % pair)


journey.run(steps, first_start=True)
