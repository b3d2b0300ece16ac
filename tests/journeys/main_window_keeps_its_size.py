#!/usr/bin/python3
"""Journey: the main window left at 1200 x 800 with its frame (not maximised) comes back at that
size and place at each of three restarts under the window manager (xwininfo of the frame), and
the forms file keeps what it showed."""

import journey

SIZE = (1200, 800)
PLACE = (60, 40)
RESTARTS = 3
FORMS = "KvnForms.ini"


def main_window_section(j):
    """The forms file's section of the main window: the one that holds a State."""
    ini = j.settings_file(FORMS)
    return next(s for s in ini.sections()
                if s.lower().startswith("main") and any(k.lower() == "state" for k in ini[s]))


def restart(j):
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([j.project])


def steps(j):
    # The first start maximises the window; the place left is written as a person leaves it.
    restart(j)
    section = main_window_section(j)
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    ini = j.settings_file(FORMS)
    values = {"State": "0", "Left": str(PLACE[0]), "Top": str(PLACE[1]), "Width": str(SIZE[0]),
              "Height": str(SIZE[1])}
    for key in [k for k in ini[section] if k.lower() in {v.lower() for v in values}]:
        del ini[section][key]
    ini[section].update(values)
    with open(j.path("settings", FORMS), "w", encoding="utf-8") as f:
        ini.write(f, space_around_delimiters=False)
    j.start_program([j.project])

    seen = []
    for _ in range(RESTARTS):
        journey.wait_for(lambda: j.active() == j.main_window, "the main window active")
        seen.append(j.geometry(j.main_window, frame=True))
        restart(j)
    seen.append(j.geometry(j.main_window, frame=True))
    j.check(all(g == PLACE + SIZE for g in seen),
            "the main window's frame at the restarts: %r, left at %r" % (seen, PLACE + SIZE))
    kept = {k.lower(): v for k, v in j.settings_file(FORMS)[section].items()}
    j.check((kept.get("width"), kept.get("height")) == tuple(str(v) for v in SIZE),
            "the forms file keeps %r" % kept)


journey.run(steps)
