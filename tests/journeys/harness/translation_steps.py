"""Steps the translation journeys share: Tools > Translate from English to French, and the
dictionary made of the project's texts at the end of a run."""

import os

import journey


def open_translation(j, target="French"):
    """Tools > Translate, English to the target language, Next. A typed language name means the
    language (the plug-in's own name of its main country), not the next of its countries in the
    list."""
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.key("Escape")
    j.menu_item("alt+t", "Tools", "Translate")
    j.answer("^Translate$")
    j.type("English")
    j.key("Tab")
    j.type(target)
    # The keys may still wait in the program's queue when xdotool returns.
    j.expect(lambda: j.dialog_text("CmbLanguageFrom") in ("English", "English (United Kingdom)"),
             True, "English typed")
    j.expect(lambda: j.dialog_text("CmbLanguageTo"), target, target + " typed")
    j.key("Tab", "Tab", "Tab", "Tab", "space")


def make_dictionary_of_texts(j):
    """Yes to the offer of a dictionary, made as work/Words.MDB, until the run's closing
    message: the dictionary's path."""
    j.expect(lambda: "dictionary" in j.dialog_text("qt_msgbox_label"), True,
             "the offer of a dictionary")
    j.key("alt+y")
    j.answer("^Create dictionary from texts$")
    words = j.path("work", "Words.MDB")
    j.key("ctrl+a")
    j.type(words)
    j.key("Return")
    journey.wait_for(lambda: os.path.exists(words) and not j.windows("^Create dictionary"),
                     "the dictionary made")
    j.expect(lambda: j.dialog_text("qt_msgbox_label").startswith("The translated project"),
             True, "the closing message")
    return words
