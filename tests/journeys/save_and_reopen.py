#!/usr/bin/python3
"""Journey: -F2 on the second page of the sample selected by a click and deleted (Delete, its
question answered by Return: this symbol), the project saved by Ctrl+S (the file on disk is
replaced), the program ended and started again on the file: the page is as it was saved."""

import journey


def steps(j):
    j.go_to_page("2")
    before = j.symbol_names()
    j.check("-F2" in before, "the sample's page 2 has no -F2")
    j.glide(*j.drawing_spot(0.8, 0.6))
    j.key("s")
    j.click(*j.symbol_centre(j.symbol("-F2")))
    j.key("Delete")
    j.answer("^Delete: -F2")
    j.key("Return")
    j.wait_window_gone("^Delete: -F2")
    j.expect(lambda: "-F2" in j.symbol_names(), False, "-F2 deleted")
    after = j.symbol_names()

    j.save_and_restart()
    j.go_to_page("2")
    j.expect(j.symbol_names, after, "the reopened page as saved")


journey.run(steps)
