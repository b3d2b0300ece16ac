#!/usr/bin/python3
"""Journey: the modeless probe plug-in on the plug-in shell, started over the bus with
ExecuteModule on the sample, opens its window above the program (looked at in the screenshot);
a second start opens no second one. A symbol selected with the symbol tool reaches the probe as
the program's selection message (its title counts them); a letter typed into its field stays
there while Page Down pressed in the field turns the program's page. Closed with Alt+F4, it goes,
and the program ends cleanly afterwards."""

import os
import re

import journey



def probe_library(j):
    tests = os.path.join(os.path.dirname(j.program), "..", "tests", "plugins")
    return os.path.normpath(os.path.join(tests, "shell_probe_modeless"))


def probe_title(j):
    """The probe window's title ("Shell probe <messages> [<field>]"), or None."""
    for window in j.windows("^Shell probe "):
        name = j.xdotool("getwindowname", window).strip()
        if re.match(r"^Shell probe \d+ \[.*\]$", name):
            return name
    return None


def messages(j):
    title = probe_title(j) or ""
    m = re.match(r"^Shell probe (\d+) ", title)
    return int(m.group(1)) if m else -1


def field(j):
    m = re.match(r"^Shell probe \d+ \[(.*)\]$", probe_title(j) or "")
    return m.group(1) if m else None


def steps(j):
    j.go_to_page("2")
    module = probe_library(j) + ".DLL"
    j.check(bool(j.call(j.app, "IKvnApplication", "ExecuteModule", module, "SendOnSelection")),
            "ExecuteModule of the probe answers True")
    probe = j.wait_window(r"^Shell probe [0-9]+ \[")
    journey.wait_for(lambda: j.above(probe, j.main_window), "the probe above the main window")
    j.screenshot("probe_over_sample.png")
    # A second start brings the same window forward.
    j.check(bool(j.call(j.app, "IKvnApplication", "ExecuteModule", module, "")),
            "the second ExecuteModule answers True")
    j.check(len(j.windows(r"^Shell probe [0-9]+ \[")) == 1, "one probe window")

    # The user selects a symbol in the program: the probe hears of it.
    name = "-K1"
    symbol = j.symbol(name)
    j.check(symbol is not None, "the sample's page 2 has " + name)
    centre = j.symbol_centre(symbol)
    j.release_objects()
    j.glide(*j.drawing_spot(0.9, 0.9))
    j.click()
    j.key("s")
    before = messages(j)
    j.glide(*centre)
    j.click()
    j.expect(lambda: j.selected_symbol(), name, "the click selects " + name)
    journey.wait_for(lambda: messages(j) > before, "the selection message in the probe")

    # Typing goes into the probe's field; the program's Page Down still turns the page.
    x, y, w, h = j.geometry(probe)
    j.click(x + w // 2, y + h // 2)
    journey.wait_for(lambda: j.active() == probe, "the probe active")
    j.type("a")
    j.expect(lambda: field(j), "a", "the letter in the probe's field")
    page = j.page_number()
    j.key("Next")
    journey.wait_for(lambda: j.page_number() != page, "Page Down in the probe turns the page")
    j.check(field(j) == "a", "the field still holds only the letter: %r" % field(j))

    j.key("alt+F4")
    j.wait_window_gone(r"^Shell probe [0-9]+ \[")


journey.run(steps, settings="[Plugins]\nshell_probe_modeless=%PROGRAM%/../tests/plugins/"
                            "shell_probe_modeless.so\n")
