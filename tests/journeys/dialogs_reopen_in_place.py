#!/usr/bin/python3
"""Journey: under the window manager, the Symbol data dialog opened by a double click on -K1 of
the sample and closed with OK, five times, and the New page dialog of Insert > Page... closed with
Esc, five times: each opening's frame stands where the first one's did (xwininfo of the frame),
as the forms file keeps it."""

import time

import journey

OPENINGS = 5


def frame_places(j, open_dialog, close_dialog):
    places = []
    for _ in range(OPENINGS):
        window = open_dialog()
        places.append(j.geometry(window, frame=True)[:2])
        close_dialog(window)
    return places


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

    places = frame_places(j, open_data, close_data)
    j.check(len(set(places)) == 1, "the Symbol data dialog's frame stood at %r" % places)

    def open_new_page():
        j.glide(*j.drawing_spot(0.5, 0.5))
        j.open_menu("alt+i")
        j.key("Down", "Return")
        return j.answer("^New page$")

    def close_new_page(window):
        j.key("Escape")
        j.wait_window_gone("^New page$")

    places = frame_places(j, open_new_page, close_new_page)
    j.check(len(set(places)) == 1, "the New page dialog's frame stood at %r" % places)


journey.run(steps)
