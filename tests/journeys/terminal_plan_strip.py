#!/usr/bin/python3
"""Journey: the sample's terminal strip -X1 as a person plans it. ostrell is started beside the
program on the sample; in its window Return presses Create and the question whether the plan
goes into the project is answered Yes. The project then ends with a title page and ONE plan page
(function 11): the strip's terminals, each once (the sample's terminal diagram page draws them
again) and numbered by its own name (-X1.1 .. -X1.PE), measured by what they show, not by their
hidden article texts, so the whole strip fits the page. Page Down to that page shows it; its
picture is kept."""

import journey

NEW = "^Create new graphical terminal plan$"
TERMINALS = ["-X1.1", "-X1.2", "-X1.3", "-X1.PE"]


def steps(j):
    # The library's IEC_X.SYM as the plan's terminal symbol.
    j.write_settings("Ostrell.ini",
                     "[Ostrell]\r\nTermSymbol=%s\r\n" % j.program_file("Symbols", "IEC_X.SYM"))
    before = j.page_functions()
    j.check(11 not in before, "no terminal plan in the sample: %r" % before)

    p = j.spawn([j.program_file("ostrell")])
    j.answer(NEW)
    j.key("Return")
    code = j.plan_run_ended(p, "the plan built and ostrell ended")
    j.check(code == 0, "ostrell ended with %d after Create" % code)

    after = j.page_functions()
    j.check(after[:len(before)] == before, "the project's pages kept: %r" % after)
    j.check(after[len(before):] == [13, 11],
            "a title page and one plan page behind the project: %r" % after[len(before):])
    plan = j.pages()[len(before) + 1]
    terminals = [n for n in sorted(j.symbol_names(plan)) if n.startswith("-X1")]
    j.check(terminals == TERMINALS, "every terminal of -X1 on the page, numbered: %r" % terminals)

    number = str(j.call(plan, "IKvnPage", "Get_PageNumber"))
    j.go_to_page(number)
    j.screenshot("terminal_plan_strip.png")


journey.run(steps, first_start=True)
