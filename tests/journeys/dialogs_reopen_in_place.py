#!/usr/bin/python3
"""Journey: under the window manager, the Symbol data dialog opened by a double click on -K1 of
the sample and closed with OK, five times, and the New page dialog of Insert > Page... closed with
Esc, five times: each opening's frame comes to where the last one was left (xwininfo of the
frame), as the forms file keeps it, and the place kept stays the same."""

import time

import journey

OPENINGS = 5


def stored_place(j, section):
    # The program has handled the closing once it answers the bus.
    j.system_variable("InputHeld")
    place = j.settings_file("KvnForms.ini")[section]
    return int(place["Left"]), int(place["Top"])


def stored_places(j, section, open_dialog, close_dialog):
    """The place the forms file holds after each closing; each opening after the first comes
    to the place stored before it (the window manager may show it elsewhere for a moment)."""
    stored = []
    for n in range(OPENINGS):
        window = open_dialog()
        if stored:
            j.expect(lambda: j.geometry(window, frame=True)[:2], stored[-1],
                     "opening %d of %s at the stored place" % (n + 1, section))
        close_dialog(window)
        stored.append(stored_place(j, section))
    return stored


def steps(j):
    j.go_to_page(j.page_holding(["-K1"]))
    symbol = j.symbol("-K1")

    def open_data():
        opened = j.open_data_dialog(symbol)
        window = journey.wait_for(lambda: j.active() in opened and j.active(),
                                  "the data dialog active")
        time.sleep(0.2)  # a person looks before answering
        return window

    def close_data(window):
        j.key("Return")
        journey.wait_for(lambda: window not in set(j.windows(".+")), "the data dialog closed")

    places = stored_places(j, "DataDialog", open_data, close_data)
    j.check(len(set(places)) == 1, "the Symbol data dialog's frame was left at %r" % places)

    def open_new_page():
        j.glide(*j.drawing_spot(0.5, 0.5))
        j.open_menu("alt+i")
        j.key("Down", "Return")
        return j.answer("^New page$")

    def close_new_page(window):
        j.key("Escape")
        j.wait_window_gone("^New page$")

    places = stored_places(j, "NewPageDialog", open_new_page, close_new_page)
    j.check(len(set(places)) == 1, "the New page dialog's frame was left at %r" % places)


journey.run(steps)
