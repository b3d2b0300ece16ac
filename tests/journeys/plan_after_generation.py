#!/usr/bin/python3
"""Journey: the project generator updates the terminal plan of the project it made. ostrell
builds a terminal plan on the sample; then a terminal -X1.7 is added to strip -X1 (over the bus)
and the project is saved as a template whose plan does not show it yet. With the generator's
settings asking for the plans' update, Tools > Project generator, the definition file typed and
Ok, then Generate in the preview make a new project of the template; after the generation the
generator runs ostrell on it silently ("/UPDATE:-1"), and the new project's plan shows -X1.7
with every terminal it showed before, without a crash report of ostrell. Saved by Ctrl+S and
opened by a new start of the program, the project holds that plan."""

import os
import time

import journey

NEW = "^Create new graphical terminal plan$"
GENERATOR = "^Project generator$"
PREVIEW = "^Generate new project$"


def ostrell(j):
    return os.path.join(os.path.dirname(j.program), "ostrell")


def symbol_file(j, name):
    return os.path.join(os.path.dirname(j.program), "Symbols", name)


def write_utf16(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("utf-16"))


def plan_terminals(j):
    """The terminals shown on the terminal plan pages of the active project, page by page."""
    shown = []
    for page in j.pages():
        if int(j.call(page, "IKvnPage", "Get_PageFunction")) != 11:
            continue
        shown.append(sorted(str(j.call(s, "IKvnSymbol", "Get_Name"))
                            for s in j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols")))
                            if str(j.call(s, "IKvnSymbol", "Get_Name")).startswith("-X")))
    return shown


def silent_updates_running(j):
    """Whether an ostrell of this journey's build runs a silent update (the generator's
    after-run) now."""
    program = os.path.realpath(ostrell(j))
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            exe = os.path.realpath("/proc/%s/exe" % pid)
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if exe == program and any(a.startswith(b"/UPDATE") for a in args):
            return True
    return False


def documents(j):
    return j.items(j.obj(j.call(j.app, "IKvnApplication", "Get_Documents")))


def steps(j):
    os.makedirs(j.path("config", "mrlcad"), exist_ok=True)
    write_utf16(j.path("config", "mrlcad", "Ostrell.ini"),
                "[Ostrell]\r\nTermSymbol=%s\r\n" % symbol_file(j, "IEC_X.SYM"))
    write_utf16(j.path("settings", "Datatemplates.ini"), "[System]\r\nUpdateGraphicalPlans=1\r\n")

    # The template: the sample with its terminal plan, then a terminal more that the plan lacks.
    p = j.spawn([ostrell(j)])
    j.answer(NEW)
    j.key("Return")

    def built():
        if p.poll() is not None:
            return True
        for question in j.windows("^ostrell"):
            j.xdotool("windowactivate", str(question))
            time.sleep(0.3)
            j.key("alt+y")
            break
        return False
    journey.wait_for(built, "the plan built and ostrell ended")
    j.check(p.returncode == 0, "ostrell ended with %d after Create" % p.returncode)
    before = plan_terminals(j)
    terminals = sorted({t for page in before for t in page})
    j.check(terminals and "-X1.7" not in terminals, "the sample's plan: %r" % before)

    app = j.obj("/App")
    terminal = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_X.SYM"), 3, 300000, 150000,
                      0, 0)
    contact = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_NO.SYM"), 3, 300000, 190000,
                     0, 0)
    j.call(app, "IApp", "SetReferenceID", 3, terminal, "", "", "-X1", "7")
    for pin in (0, 1):
        j.call(app, "IApp", "SetSymbolConnectionText", 3, terminal, pin, "7", "", "", "")
    j.call(app, "IApp", "SetReferenceID", 3, contact, "", "", "-K77", "")
    j.call(app, "IApp", "PlaceLine", 3, 0, 300000, 152500, 0, 300000, 185000, 0)
    j.call(app, "IApp", "CreateJoins", 3)
    template = j.path("work", "Template.PRO")
    j.call(app, "IApp", "SaveWorkFile", j.call(app, "IApp", "GetActiveProjectHandle"), template)
    j.check(os.path.exists(template), "the template saved")
    j.check(plan_terminals(j) == before, "the template's plan lacks -X1.7")
    definition = j.path("work", "plant.csv")
    with open(definition, "w") as f:
        f.write("TEMPLATE;PAGE\r\n%s;1\r\n" % template)

    # The generation: the definition file typed into the generator window, Ok, Generate.
    count = len(documents(j))
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Project generator")
    j.answer(GENERATOR)
    j.key("Tab")
    j.type(definition)
    j.key("Return")
    j.answer(PREVIEW)
    j.key("Return")
    # The generator closes once the project is made and the plan program has run on it.
    j.wait_window_gone(PREVIEW)
    j.wait_window_gone(GENERATOR)
    j.check(len(documents(j)) == count + 1, "the generated project open: %d documents, were %d"
            % (len(documents(j)), count))
    # The generator's window hides while it works, and its after-run ends after the project is
    # open: the plan is read once the update has shown -X1.7 and its ostrell has ended.
    journey.wait_for(lambda: any("-X1.7" in page for page in plan_terminals(j))
                     and not silent_updates_running(j),
                     "the generator's silent plan update showing -X1.7 and ended")
    made = plan_terminals(j)
    shown = sorted({t for page in made for t in page})
    j.check(len(made) == len(before), "the plan's pages in the generated project: %r" % made)
    j.check(shown == sorted(terminals + ["-X1.7"]),
            "the generated project's plan updated with -X1.7: %r" % made)
    report = j.path("state", "mrlcad", "ostrell.elf")
    j.check(not os.path.exists(report) or os.path.getsize(report) == 0,
            "no crash report of ostrell")

    # Saved and opened again: the updated plan is in the file.
    saved = j.path("work", "Generated.PRO")
    j.key("ctrl+s")
    j.answer("^Save As$")
    j.type(saved)
    j.key("Return")
    j.wait_window_gone("^Save As$")
    journey.wait_for(lambda: os.path.exists(saved), "the generated project written")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), True,
             "the generated project saved")
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.project = saved
    j.start_program([saved])
    j.check(plan_terminals(j) == made, "the saved project's plan: %r" % plan_terminals(j))


journey.run(steps)
